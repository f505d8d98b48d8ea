/*
 * Carries one request through its chain of handlers and builds the answer from what they leave in
 * the context. RunStep finds the first handler by the command's first token, calls it and keeps
 * the follow-up the context yields in m_next; when there is none, or a listed exception is caught,
 * Finish builds the answer and sets m_done. The context's ok, code and body are saved before each
 * handler call, so that UndoStep can restore them and the same step can run again. UndoStep has to
 * come before TakeAnswer, which drops that state.
 */
#include "RequestRun.h"

#include <new>

#include "Archive.h"
#include "Cp932.h"
#include "DbError.h"
#include "Trace.h"

CRequestRun::CRequestRun(const CVerbTable& verbs, const char* traceName, CSVRClientSocket* socket, bool admin,
                         const std::string& text, const std::string* block)
    : m_verbs(verbs), m_traceName(traceName), m_socket(socket), m_admin(admin), m_text(&text), m_block(block) {}

CRequestRun::~CRequestRun() = default;

// A second call finds the pointers already on the run's own copies and copies nothing.
void CRequestRun::KeepFrame() {
  if (m_text != &m_ownText) {
    m_ownText = *m_text;
    m_text = &m_ownText;
  }
  if (m_block && !(m_ownBlock && m_block == &*m_ownBlock)) {
    m_ownBlock = *m_block;
    m_block = &*m_ownBlock;
  }
  // The context was built with the earlier block pointer, which is no use once the frame is gone.
  if (m_ctx) m_ctx->SetBlock(m_block);
}

void CRequestRun::Finish(bool ok, int code, const std::string& body, bool normal) {
  m_answer = BuildAnswer(ok, code, *m_text, body);
  // The body is in the answer now: a large one is not held twice while it
  // is sent. A step run again takes its body from m_savedBody.
  if (m_ctx && &body == &m_ctx->body) std::string().swap(m_ctx->body);
  m_normal = normal;
  m_done = true;
  m_next = VerbHandler();
}

std::string CRequestRun::TakeAnswer() {
  // m_done stays set, so a later RunStep returns at once.
  m_current = VerbHandler();
  m_next = VerbHandler();
  m_ctx.reset();
  std::string().swap(m_savedBody);
  return std::move(m_answer);
}

void CRequestRun::RunStep() {
  if (m_done) return;
  const std::string& text = *m_text;
  if (m_firstStep) {
    if (text.size() > kMaxCommandText || CountCommandTokens(text) > kMaxCommandTokens) {
      WriteTrace("[%s::ResponseProc] ▲ 不正な要求 コマンド長 %zu バイト\n", m_traceName, text.size());
      return Finish(false, kErrMalformedRequest, std::string(), false);
    }
    m_ctx = std::make_unique<CVerbContext>(m_socket, m_admin, SplitCommandTokens(text), m_block);
    const VerbHandler* handler = m_verbs.Find(m_ctx->Tokens()[0]);
    // A verb that is not in the table gets a successful answer with an empty body, not an error.
    if (!handler) return Finish(true, 0, std::string(), true);
    m_current = *handler;
  } else {
    // The handler stays in m_current after it ran, because UndoStep copies it back into m_next.
    m_current = std::move(m_next);
  }
  m_next = VerbHandler();
  CVerbContext& ctx = *m_ctx;
  m_savedOk = ctx.ok;
  m_savedCode = ctx.code;
  m_savedBody = ctx.body;
  const bool first = m_firstStep;
  m_lastWasFirst = first;
  m_firstStep = false;
  const char* verb = ctx.Tokens()[0].c_str();
  try {
    // Names and values of the command text reach records and statements:
    // only UTF-8 text is taken, so that what is stored reads back as text.
    if (first && !cp932::isValidUtf8(text))
      throw CRequestRefused(CRequestRefused::kInvalidText, "the command text is not valid UTF-8");
    m_current(ctx);
    m_next = ctx.TakeNext();
    if (!m_next) Finish(ctx.ok, ctx.code, ctx.body, true);
  } catch (const CRequestRefused& e) {
    // A refusal counts as a normal answer and carries its own code; the failures below end as not
    // normal.
    WriteTrace("[%s::ResponseProc] ▲ 要求拒否 <%s> (%d) %s\n", m_traceName, verb, e.code(), e.what());
    Finish(false, e.code(), std::string(), true);
  } catch (const CDbError& e) {
    WriteTrace("[%s::ResponseProc] *** Com ERROR *** %s \n", m_traceName, e.what());
    Finish(false, kErrDatabase, std::string(), false);
  } catch (const std::bad_alloc& e) {
    WriteTrace("[%s::ResponseProc] *** Memory ERROR *** %s \n", m_traceName, e.what());
    Finish(false, kErrMemory, std::string(), false);
  } catch (const CMalformedRequest& e) {
    WriteTrace("[%s::ResponseProc] ▲ 不正な要求 <%s> %s\n", m_traceName, verb, e.what());
    Finish(false, kErrMalformedRequest, std::string(), false);
  } catch (const ArchiveError& e) {
    WriteTrace("[%s::ResponseProc] *** Archive ERROR *** %s \n", m_traceName, e.what());
    const int code = e.cause() == ArchiveError::BadText ? CRequestRefused::kInvalidText : kErrMalformedRequest;
    Finish(false, code, std::string(), false);
  }
}

void CRequestRun::UndoStep() {
  m_done = false;
  m_normal = true;
  m_answer.clear();
  if (m_lastWasFirst) {
    // The verb's handler runs again on a fresh context.
    m_ctx.reset();
    m_firstStep = true;
    m_next = VerbHandler();
    return;
  }
  // The step may have changed these, and Finish may have emptied the body, so the saved values go
  // back before the handler repeats.
  m_ctx->ok = m_savedOk;
  m_ctx->code = m_savedCode;
  m_ctx->body = m_savedBody;
  m_next = m_current;
}
