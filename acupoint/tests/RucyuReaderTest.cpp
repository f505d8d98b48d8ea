// The flow window's reader on its own: the pieces it speaks, the caret
// positions it reports, and that stopping it cuts the piece being spoken
// instead of waiting for its end.
#include "RucyuReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

// A speech stand-in: records what it is asked to say; with hold set, each
// text lasts until it is stopped (or a time limit passes).
class FakeVoice {
 public:
  CRucyuReader::Voice Voice() {
    CRucyuReader::Voice v;
    v.speakAndWait = [this](const std::string& text) {
      std::unique_lock<std::mutex> lock(m_lock);
      m_spoken.push_back(text);
      m_speaking = true;
      m_changed.notify_all();
      if (m_hold) m_changed.wait_for(lock, 10s, [this] { return m_stopped; });
      m_stopped = false;
      m_speaking = false;
    };
    v.stop = [this] {
      std::lock_guard<std::mutex> lock(m_lock);
      ++m_stops;
      if (m_speaking) m_stopped = true;
      m_changed.notify_all();
    };
    return v;
  }
  void Hold(bool hold) { m_hold = hold; }
  // Waits until n texts were handed over; false after the limit.
  bool WaitSpoken(std::size_t n) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_changed.wait_for(lock, 5s, [&] { return m_spoken.size() >= n; });
  }
  Texts Spoken() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_spoken;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  Texts m_spoken;
  bool m_hold = false;
  bool m_speaking = false;
  bool m_stopped = false;
  int m_stops = 0;
};

struct Carets {
  std::mutex lock;
  std::vector<int> positions;
  CRucyuReader::CaretMove Move() {
    return [this](int p) {
      std::lock_guard<std::mutex> g(lock);
      positions.push_back(p);
    };
  }
  std::vector<int> Get() {
    std::lock_guard<std::mutex> g(lock);
    return positions;
  }
};

bool WaitEnded(const CRucyuReader& reader) {
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (reader.IsRunning())
    if (std::chrono::steady_clock::now() > end) return false;
  return true;
}

TEST(RucyuReader, PiecesEndAtABlankOrALineFeed) {
  struct Case {
    QString text;
    QString piece;
    bool separated;
  } cases[] = {
      {"ab cd", "ab", true},
      {"ab\ncd", "ab", true},
      {"中焦に起こり、　下って", "中焦に起こり、　下って", false},  // a full-width blank is no separator
      {" ab", "", true},
      {"", "", false},
  };
  for (const Case& c : cases) {
    bool separated = false;
    EXPECT_EQ(CRucyuReader::FirstPiece(c.text, &separated), c.piece) << c.text.toStdString();
    EXPECT_EQ(separated, c.separated) << c.text.toStdString();
  }
}

TEST(RucyuReader, ReadsPieceByPieceWithTheCaretAfterEach) {
  struct Case {
    const char* name;
    QString text;
    int offset;
    Texts pieces;
    std::vector<int> carets;
  } cases[] = {
      {"blanks and lines", "ab cd\nef", 0, {"ab", "cd", "ef"}, {3, 6, 9}},
      {"from an offset", "cd ef", 3, {"cd", "ef"}, {6, 9}},
      {"one line without blanks is one piece", "中焦に起こり、下って大腸をまとう。", 0,
       {"中焦に起こり、下って大腸をまとう。"}, {18}},
      {"empty pieces are not spoken", "a  b\n\nc", 0, {"a", "b", "c"}, {2, 3, 5, 6, 8}},
      {"nothing to read", "", 0, {}, {}},
  };
  for (const Case& c : cases) {
    FakeVoice voice;
    Carets carets;
    CRucyuReader reader(voice.Voice(), carets.Move());
    reader.Start(c.text, c.offset);
    ASSERT_TRUE(WaitEnded(reader)) << c.name;
    reader.Stop();
    EXPECT_EQ(voice.Spoken(), c.pieces) << c.name;
    EXPECT_EQ(carets.Get(), c.carets) << c.name;
  }
}

TEST(RucyuReader, StopCutsThePieceBeingSpoken) {
  FakeVoice voice;
  voice.Hold(true);
  Carets carets;
  CRucyuReader reader(voice.Voice(), carets.Move());
  reader.Start("first second third", 0);
  ASSERT_TRUE(voice.WaitSpoken(1));
  const auto t0 = std::chrono::steady_clock::now();
  reader.Stop();
  // The held piece would last ten seconds; the stop does not wait for it.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 5s);
  EXPECT_FALSE(reader.IsRunning());
  EXPECT_EQ(voice.Spoken(), Texts{"first"});
  EXPECT_TRUE(carets.Get().empty()) << "a stopped piece moves no caret";
}

TEST(RucyuReader, NewReadingEndsTheOneUnderWay) {
  FakeVoice voice;
  voice.Hold(true);
  Carets carets;
  CRucyuReader reader(voice.Voice(), carets.Move());
  reader.Start("one two", 0);
  ASSERT_TRUE(voice.WaitSpoken(1));
  reader.Start("three four", 8);
  ASSERT_TRUE(voice.WaitSpoken(2));
  EXPECT_EQ(voice.Spoken(), (Texts{"one", "three"}));
  reader.Stop();
  EXPECT_EQ(voice.Spoken(), (Texts{"one", "three"}));
}

}  // namespace
