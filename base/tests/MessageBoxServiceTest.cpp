#include "MessageBoxService.h"

#include <gtest/gtest.h>

// Without a handler and without a screen, a box is closed at once and gives
// the answer of its close button: a program with no screen never waits on a
// box nobody sees.
TEST(MessageBoxService, WithoutScreenBoxesAreClosed) {
  struct Case {
    const char* name;
    unsigned type;
    int answer;
  };
  const Case cases[] = {
      {"OK", mb::kOk | mb::kIconInformation, IDOK},
      {"OK and cancel", mb::kOkCancel | mb::kIconQuestion, IDCANCEL},
      {"yes, no and cancel", mb::kYesNoCancel | mb::kDefButton2, IDCANCEL},
      {"yes and no", mb::kYesNo | mb::kIconWarning, IDNO},
  };
  CZvMessageBoxService service;
  for (const auto& c : cases) {
    EXPECT_EQ(service.Show(nullptr, "text", "caption", c.type), c.answer) << c.name;
    EXPECT_EQ(CZvMessageBoxService::ClosedAnswer(c.type), c.answer) << c.name;
  }
}

TEST(MessageBoxService, HandlersAnswerFirstAndGiveWayWhenCleared) {
  CZvMessageBoxService service;
  std::string seen;
  service.SetHandler([&](const MessageBoxRequest& r) {
    seen = r.caption + ":" + r.text;
    return IDYES;
  });
  EXPECT_EQ(service.Show(nullptr, "消しますか？", "確認", mb::kYesNo), IDYES);
  EXPECT_EQ(seen, "確認:消しますか？");
  const auto previous = service.SetHandler({});
  ASSERT_TRUE(previous) << "the handler that was set is given back";
  EXPECT_EQ(service.Show(nullptr, "消しますか？", "確認", mb::kYesNo), IDNO) << "no handler: closed";
}
