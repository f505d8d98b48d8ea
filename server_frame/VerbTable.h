// The server side of the request protocol that both servers share: cutting
// the command text into tokens, reading the block forms, building the answer
// and the table of verb handlers that a server fills.
//
// Answer: "OK %04X" or "NG %04X", a space, the first 20 bytes of the command
// text padded with spaces (the echo the client checks, made by the client's
// own rule), the body length (4 bytes, little-endian), the body.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CSVRClientSocket;
class Serializable;

// A request that cannot be read (missing arguments, a block that is missing
// or shorter than its length fields, an image that does not load).
class CMalformedRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A request the server reads whole but refuses as it stands; answered "NG"
// with the code (each program's message table holds the texts).
class CRequestRefused : public std::runtime_error {
 public:
  // A text of the command or of a record that is not valid UTF-8.
  static constexpr int kInvalidText = 40;

  CRequestRefused(int code, const std::string& what) : std::runtime_error(what), m_code(code) {}
  int code() const { return m_code; }

 private:
  int m_code;
};

// The longest command text served. A verb line is short but for the chart
// ID lists ("REDOV.GETLIST 1,2,3,... order"): a patient with thousands of
// visits still fits; records and search conditions travel in the block.
constexpr std::size_t kMaxCommandText = 64 * 1024;
// The most tokens a command text may cut into; a verb takes at most five
// arguments, a few more when a value holds blanks.
constexpr std::size_t kMaxCommandTokens = 256;

// Cuts at every single space; two spaces give an empty token, a text without
// spaces (also the empty text) one token.
std::vector<std::string> SplitCommandTokens(const std::string& text);
// How many tokens SplitCommandTokens would give.
std::size_t CountCommandTokens(const std::string& text);
// The whole answer.
std::string BuildAnswer(bool ok, int code, const std::string& text, const std::string& body);

// Block forms. Each throws CMalformedRequest when the block cannot hold it.
// [4-byte length][image]: the image is everything from offset 4.
std::string BlockPrefixedImage(const std::string* block);
// [length][bytes] segments: the first segment (cut short at the block's end).
std::string BlockFirstSegment(const std::string* block);
// The whole block.
std::string BlockWhole(const std::string* block);
// [4-byte length n][n bytes][4-byte length][rest]: part 1 and part 2.
void BlockTwoParts(const std::string* block, std::string& part1, std::string& part2);
// Loads a record from its image; text that is not UTF-8 becomes
// CRequestRefused, any other archive error CMalformedRequest.
void LoadRecordImage(std::string_view image, Serializable& record);

// Body forms.
std::string BodyNumber(int value);
std::string BodyRecord(Serializable& record);
std::string BodyCounted(const std::string& bytes);
template <typename List>
std::string BodyList(List& list) {
  std::string body = BodyNumber(static_cast<int>(list.size()));
  for (auto& element : list) body += BodyRecord(element);
  return body;
}

class CVerbContext;
using VerbHandler = std::function<void(CVerbContext&)>;

// One request on its way through a verb handler.
class CVerbContext {
 public:
  CVerbContext(CSVRClientSocket* socket, bool admin, std::vector<std::string> tokens, const std::string* block)
      : m_socket(socket), m_admin(admin), m_tokens(std::move(tokens)), m_block(block) {}

  const std::vector<std::string>& Tokens() const { return m_tokens; }
  // Token i (0 is the verb); a token the request does not have throws
  // CMalformedRequest.
  const std::string& Arg(std::size_t i) const;
  // Read as the C library's atoi reads it.
  int IntArg(std::size_t i) const;
  // Token i and every token after it, with the spaces between them: a last
  // argument that is free text (a name) whole.
  std::string ArgToEnd(std::size_t i) const;
  bool HasArg(std::size_t i) const { return i < m_tokens.size(); }
  const std::string* Block() const { return m_block; }
  // The request comes from this computer (the admin client).
  bool IsAdmin() const { return m_admin; }
  CSVRClientSocket* Socket() const { return m_socket; }

  // The usual answer: 0 gives "OK" with the body, anything else "NG" with
  // that code and no body.
  void SetResult(int code, std::string body = std::string()) {
    ok = code == 0;
    this->code = code;
    this->body = ok ? std::move(body) : std::string();
  }
  void Fail(int failCode) { SetResult(failCode); }
  // Work that follows what the handler has committed, into another
  // database (the cash book): the server runs it as a step of its own, so
  // that a lock on that database makes only this step wait and run again,
  // never what is already stored. It may change the answer.
  void Then(VerbHandler next) { m_next = std::move(next); }
  VerbHandler TakeNext() { return std::exchange(m_next, VerbHandler()); }
  // The request's block, when the request keeps its own copy.
  void SetBlock(const std::string* block) { m_block = block; }

  bool ok = true;
  int code = 0;
  std::string body;

 private:
  CSVRClientSocket* m_socket;
  bool m_admin;
  std::vector<std::string> m_tokens;
  const std::string* m_block;
  VerbHandler m_next;
};

// Verbs compared byte for byte, case-sensitive; a verb that is not in the
// table is answered "OK 0000" with no body.
class CVerbTable {
 public:
  void Add(const std::string& verb, VerbHandler handler) { m_handlers[verb] = std::move(handler); }
  const VerbHandler* Find(const std::string& verb) const {
    auto it = m_handlers.find(verb);
    return it == m_handlers.end() ? nullptr : &it->second;
  }
  bool Contains(const std::string& verb) const { return m_handlers.count(verb) != 0; }
  std::size_t Size() const { return m_handlers.size(); }

 private:
  std::map<std::string, VerbHandler> m_handlers;
};
