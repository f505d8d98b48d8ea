// A server for client tests: listens on 127.0.0.1 (any free port), collects
// the request frames it receives and answers each with prepared bytes, whole
// or in pieces, at once or late, or closes the connection.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ByteImage.h"
#include "ClientSocket.h"
#include "QtTestApplication.h"

namespace clienttest {

// One QCoreApplication for the whole test program.
using QtAppEnvironment = testsupport::QtTestApplication<QCoreApplication>;

// "OK %04X" / "NG %04X", a space, the echo, the size, the body.
inline std::string Answer(bool ok, int code, const std::string& request, const std::string& body = {},
                          int size = -2) {
  char head[8];
  std::snprintf(head, sizeof head, "%s %04X", ok ? "OK" : "NG", code & 0xFFFF);
  std::string a(head, 7);
  a += ' ';
  a += CClientSocket::MakeEcho(request);
  a += IntToBytes(size == -2 ? static_cast<int>(body.size()) : size);
  a += body;
  return a;
}

// The frame a client sends for a text and data block.
inline std::string Frame(const std::string& text, const std::string& data = {}) {
  return IntToBytes(static_cast<int>(8 + text.size() + data.size())) + IntToBytes(static_cast<int>(text.size())) +
         text + data;
}

struct Reply {
  std::string bytes;
  std::size_t chunk = 0;  // 0: in one piece; else pieces of this many bytes, 1 ms apart
  int delayMs = 0;
  bool close = false;     // close the connection after the bytes
  bool silent = false;    // never answer
};

class ScriptedServer {
 public:
  ScriptedServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        peer_ = s;
        ++connections_;
        QObject::connect(s, &QTcpSocket::readyRead, &server_, [this, s] { OnRead(s); });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  void Add(Reply r) { replies_.push_back(std::move(r)); }
  void Add(std::string bytes) { replies_.push_back(Reply{std::move(bytes)}); }
  const std::vector<std::string>& frames() const { return frames_; }
  int connections() const { return connections_; }
  // Closes the client's connection from the server side.
  void Drop() {
    if (peer_) peer_->disconnectFromHost();
  }

 private:
  void OnRead(QTcpSocket* s) {
    const QByteArray b = s->readAll();
    buf_.append(b.constData(), static_cast<std::size_t>(b.size()));
    while (buf_.size() >= 8) {
      const int total = BytesToInt(buf_, 0);
      if (total < 8 || buf_.size() < static_cast<std::size_t>(total)) break;
      frames_.push_back(buf_.substr(0, static_cast<std::size_t>(total)));
      buf_.erase(0, static_cast<std::size_t>(total));
      Respond(s);
    }
  }
  // Replies go out one after the other, as a server answers in order.
  void Respond(QTcpSocket* s) {
    if (replies_.empty()) return;
    auto r = std::make_shared<Reply>(replies_.front());
    replies_.pop_front();
    if (r->silent) return;
    outgoing_.push_back(r);
    if (!sending_) Next(s);
  }
  void Next(QTcpSocket* s) {
    if (outgoing_.empty()) {
      sending_ = false;
      return;
    }
    sending_ = true;
    auto r = outgoing_.front();
    outgoing_.pop_front();
    QTimer::singleShot(r->delayMs, &server_, [this, s, r] { Send(s, r, 0); });
  }
  void Send(QTcpSocket* s, std::shared_ptr<Reply> r, std::size_t from) {
    if (s->state() != QAbstractSocket::ConnectedState) {
      sending_ = false;
      outgoing_.clear();
      return;
    }
    const std::size_t n = r->chunk == 0 ? r->bytes.size() - from : std::min(r->chunk, r->bytes.size() - from);
    if (n > 0) {
      s->write(r->bytes.data() + from, static_cast<qint64>(n));
      s->flush();
    }
    from += n;
    if (from < r->bytes.size()) {
      QTimer::singleShot(1, &server_, [this, s, r, from] { Send(s, r, from); });
      return;
    }
    if (r->close) {
      s->disconnectFromHost();
      return;
    }
    Next(s);
  }

  QTcpServer server_;
  QTcpSocket* peer_ = nullptr;
  int connections_ = 0;
  std::string buf_;
  std::deque<Reply> replies_;
  std::deque<std::shared_ptr<Reply>> outgoing_;
  bool sending_ = false;
  std::vector<std::string> frames_;
};

// Runs the event loop for a while (for late bytes to arrive).
inline void Pump(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace clienttest
