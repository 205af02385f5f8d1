#pragma once

#include <unistd.h>

#include <QFileInfo>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <mutex>

namespace kelvar {

/// Answers HTTP requests on 127.0.0.1 with the given bytes: one response per request, the last one
/// repeatedly. Closes the connection unless the response keeps it alive. "%PORT%" in a response is
/// replaced with the server's port. An empty response leaves the connection open and silent,
/// `kHangUp` closes it silently, and `kTrickle` sends a body that never ends.
class LoopbackServer {
 public:
  enum class Scheme { Http, Https };
  static constexpr char kHangUp[] = "hang up";
  static constexpr char kTrickle[] = "trickle";

  explicit LoopbackServer(QList<QByteArray> answers, Scheme scheme = Scheme::Http)
      : answers_(std::move(answers)), scheme_(scheme) {
    server_.moveToThread(&thread_);
    thread_.start();
    QMetaObject::invokeMethod(
        &server_, [this] { listen(); }, Qt::BlockingQueuedConnection);
  }

  ~LoopbackServer() {
    QMetaObject::invokeMethod(
        &server_,
        [this] {
          server_.close();
          qDeleteAll(server_.findChildren<QSslSocket*>());
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
    // Otherwise, a test that ends at once leaks what OpenSSL frees with the thread.
    while (QFileInfo::exists(task_)) QThread::usleep(100);
  }

  QUrl url(const QString& path) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(scheme_ == Scheme::Http ? u"http" : u"https")
                    .arg(port_)
                    .arg(path));
  }

  /// The request lines so far.
  QList<QByteArray> requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
  }

  qsizetype requestCount() const {
    const std::scoped_lock lock(mutex_);
    return requests_.size();
  }

  /// The requests so far, complete.
  QList<QByteArray> wholeRequests() const {
    const std::scoped_lock lock(mutex_);
    return wholeRequests_;
  }

  /// A complete response.
  static QByteArray http(const QByteArray& body, const QByteArray& status = "200 OK",
                         const QByteArray& connection = "close") {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: " + connection + "\r\n\r\n" + body;
  }

  static QByteArray redirection(const QByteArray& to, const QByteArray& status = "302 Found") {
    return "HTTP/1.1 " + status + "\r\nLocation: " + to +
           "\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
  }

  /// The HTTPS server's certificate, which is self-signed.
  static QSslCertificate certificate() { return QSslCertificate(kCertificate); }

 private:
  struct Server : QTcpServer {
    std::function<void(QSslSocket*)> accept;

    void incomingConnection(qintptr descriptor) override {
      auto* const socket = new QSslSocket(this);
      socket->setSocketDescriptor(descriptor);
      accept(socket);
    }
  };

  void listen() {
    task_ = QStringLiteral("/proc/self/task/%1").arg(gettid());
    server_.accept = [this](QSslSocket* socket) {
      QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket] { answer(socket); });
      if (scheme_ == Scheme::Http) return;
      socket->setLocalCertificate(certificate());
      socket->setPrivateKey(QSslKey(kKey, QSsl::Ec));
      socket->startServerEncryption();
    };
    server_.listen(QHostAddress::LocalHost);
    port_ = server_.serverPort();
  }

  /// Length of the request at the start of `bytes`; 0 if it is incomplete.
  static qsizetype requestLength(const QByteArray& bytes) {
    const qsizetype head = bytes.indexOf("\r\n\r\n") + 4;
    if (head < 4) return 0;
    constexpr char kLength[] = "\r\nContent-Length: ";
    const qsizetype at = bytes.first(head).indexOf(kLength);
    if (at < 0) return head;
    const qsizetype start = at + qsizetype(sizeof kLength) - 1;
    const qsizetype whole =
        head + bytes.mid(start, bytes.indexOf('\r', start) - start).toLongLong();
    return bytes.size() < whole ? 0 : whole;
  }

  void answer(QSslSocket* socket) {
    const qsizetype length = requestLength(socket->peek(1 << 20));
    if (length == 0) return;
    const QByteArray request = socket->read(length);
    const std::scoped_lock lock(mutex_);
    wholeRequests_.append(request);
    requests_.append(request.first(request.indexOf("\r\n")));
    QByteArray bytes = answers_[std::min(requests_.size(), answers_.size()) - 1];
    if (bytes.isEmpty()) return;
    if (bytes == kTrickle) return trickle(socket);
    if (bytes != kHangUp) socket->write(bytes.replace("%PORT%", QByteArray::number(port_)));
    if (!bytes.contains("Connection: keep-alive")) socket->disconnectFromHost();
  }

  static void trickle(QSslSocket* socket) {
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n");
    auto* const timer = new QTimer(socket);
    QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write(" "); });
    timer->start(10);
  }

  // Created for these tests; nothing else trusts them.
  static constexpr char kKey[] =
      "-----BEGIN PRIVATE KEY-----\n"
      "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgmJPmaJAQgEvH2L1/\n"
      "nsDf2CcfuOJ6KLrPCuuAz1QuOmyhRANCAARNnqxg1SdWg76LuIGZDIVyyzFkIPx+\n"
      "kOTM1SWVL2tAaYrao9ztYEl4X3NG1I6we49YKFBtQSySu1bqS2Xo+hvF\n"
      "-----END PRIVATE KEY-----\n";
  static constexpr char kCertificate[] =
      "-----BEGIN CERTIFICATE-----\n"
      "MIIBYTCCAQigAwIBAgIBATAKBggqhkjOPQQDAjAXMRUwEwYDVQQDDAxLZWx2YXIg\n"
      "dGVzdHMwIBcNMjAwMTAxMDAwMDAwWhgPMjEyMDAxMDEwMDAwMDBaMBcxFTATBgNV\n"
      "BAMMDEtlbHZhciB0ZXN0czBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABE2erGDV\n"
      "J1aDvou4gZkMhXLLMWQg/H6Q5MzVJZUva0Bpitqj3O1gSXhfc0bUjrB7j1goUG1B\n"
      "LJK7VupLZej6G8WjQzBBMA8GA1UdEQQIMAaHBH8AAAEwDwYDVR0TAQH/BAUwAwEB\n"
      "/zAdBgNVHQ4EFgQU3b7Y3Ynvz7GJ2yis2CwvePhLEeQwCgYIKoZIzj0EAwIDRwAw\n"
      "RAIgKi6aS055i63zvj9Ssehl9tw+WsyQ/qrYGdmTiOIYJ1MCIHmXbHMxPSMUlBFX\n"
      "nOFmyk5TFz+KSpQMmCH2HRDKklSg\n"
      "-----END CERTIFICATE-----\n";

  const QList<QByteArray> answers_;
  const Scheme scheme_;
  mutable std::mutex mutex_;
  QList<QByteArray> requests_;
  QList<QByteArray> wholeRequests_;
  quint16 port_ = 0;
  QThread thread_;
  QString task_;  ///< Where the system lists the thread.
  Server server_;
};

}  // namespace kelvar
