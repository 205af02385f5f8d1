#include "analytics/SegmentIOTracker.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <zlib.h>

#include <QTcpServer>
#include <future>
#include <stdexcept>

#include "analytics/LastPayload.h"
#include "analytics/SegmentServer.h"
#include "analytics/finishReporting.h"
#include "platform/LogCapture.h"
#include "platform/QtError.h"
#include "platform/network/URLSession.h"
#include "util/MF_Base64Codec.h"

namespace kelvar {
namespace {

const QString kKey = QStringLiteral("Qx4mT8vLr2NcW9pZa6HsK1dYe3UbJ7fG");
constexpr const char* kPlace =
    R"({"city": "Ulm", "country": "Germany", "lat": 48.4, "lon": 10, "regionName": "BW",
        "query": "192.0.2.1", "isp": "secret"})";

QByteArray gzip(QByteArray bytes) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  QByteArray packed(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_in = uInt(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = uInt(packed.size());
  deflate(&stream, Z_FINISH);
  deflateEnd(&stream);
  return packed.first(qsizetype(stream.total_out));
}

class SegmentIOTrackerTest : public SegmentServer {
 protected:
  static std::shared_ptr<SegmentIOTracker> tracker() {
    const auto tracker = std::make_shared<SegmentIOTracker>(kKey);
    tracker->setUuid(QStringLiteral("U"));
    return tracker;
  }

  /// A URL that nothing listens on.
  static QByteArray nobody() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return "http://127.0.0.1:" + QByteArray::number(server.serverPort());
  }

  static QStringList eventsOf(const Server& server) {
    QStringList names;
    for (const QByteArray& request : server.wholeRequests()) {
      names.append(bodyOf(request)[QStringLiteral("event")].toString());
    }
    return names;
  }
  static QVariant contextOf(const QByteArray& request, const char* key) {
    return bodyOf(request)[QStringLiteral("context")].toMap().value(QLatin1String(key));
  }

  const QString a_ = QStringLiteral("a");
  const QString b_ = QStringLiteral("b");
};

TEST_F(SegmentIOTrackerTest, LocatesOnceAndSendsQueuedEvents) {
  const Server events({Server::http("{}")});
  const Server places({Server::http(kPlace)});
  use(events, places);
  const auto segment = tracker();
  const auto super = std::make_shared<QVariantMap>(QVariantMap{{a_, 1}, {b_, 1}});
  segment->track(QStringLiteral("first"), QVariantMap{{b_, 2}});
  const QDateTime tracked = segment->pendingEvents()[0][QStringLiteral("_date")].toDateTime();
  segment->track(QStringLiteral("second"), QVariantMap());
  segment->setSuperProperties(super);
  (*super)[QStringLiteral("late")] = true;
  EXPECT_EQ(segment->pendingEvents().size(), 2);
  ASSERT_TRUE(runUntilReceived(events, 2));
  EXPECT_TRUE(segment->pendingEvents().isEmpty());
  segment->addSuperProperties({{a_, 3}});
  EXPECT_EQ(super->value(a_), 3) << "shared with the caller";
  segment->track(QStringLiteral("third"), {});
  ASSERT_TRUE(runUntilReceived(events, 3));

  EXPECT_EQ(places.requests(), QList<QByteArray>{"GET /json/?key=Rk7pWm2QzT9bNc4 HTTP/1.1"});
  EXPECT_EQ(eventsOf(events), QStringList({QStringLiteral("first"), QStringLiteral("second"),
                                           QStringLiteral("third")}));
  const QVariantMap expected[] = {{{a_, 1}, {b_, 2}, {QStringLiteral("late"), true}},
                                  {{a_, 1}, {b_, 1}, {QStringLiteral("late"), true}},
                                  {{a_, 3}, {b_, 1}, {QStringLiteral("late"), true}}};
  const QList<QByteArray> requests = events.wholeRequests();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bodyOf(requests[i])[QStringLiteral("properties")].toMap(), expected[i]) << i;
    EXPECT_EQ(contextOf(requests[i], "ip"), QStringLiteral("192.0.2.1"));
    EXPECT_FALSE(requests[i].contains("secret"));
  }
  EXPECT_EQ(bodyOf(requests[0])[QStringLiteral("timestamp")],
            SegmentIOTracker::dateFormatter().stringFromDate(tracked))
      << "when it was tracked, not when it was sent";
}

TEST_F(SegmentIOTrackerTest, HandlesEveryLookupResult) {
  const struct {
    const char* what;
    QByteArray answer;
    bool isKnown;
  } cases[] = {{"status 500", Server::http(kPlace, "500 Internal Server Error"), true},
               {"no values", Server::http("{}"), true},
               {"garbage", Server::http("<html>"), false},
               {"a list", Server::http("[1]"), false},
               {"an empty body", Server::http(""), false},
               {"half a body", Server::http(kPlace).chopped(20), false},
               {"no word", Server::kHangUp, false},
               {"refused", "", false}};
  for (const auto& [what, answer, isKnown] : cases) {
    const Server events({Server::http("{}")});
    const Server places({answer});
    use(events, places);
    if (answer.isEmpty()) qputenv("KELVAR_LOCATION_SERVER", nobody());
    const auto segment = tracker();
    segment->track(QStringLiteral("first"), QVariantMap());
    ASSERT_TRUE(runUntilReceived(events, 1)) << what;
    EXPECT_EQ(contextOf(events.wholeRequests()[0], "location").isValid(), isKnown) << what;
    EXPECT_EQ(segment->context().has_value(), isKnown) << what;
    segment->track(QStringLiteral("second"), QVariantMap());
    EXPECT_EQ(segment->pendingEvents().size(), isKnown ? 0 : 1) << what;
    EXPECT_TRUE(segment->isObtainingLocation()) << "never asked again";
    EXPECT_EQ(places.requests().size(), answer.isEmpty() ? 0 : 1) << what;
    if (!isKnown) continue;
    ASSERT_TRUE(runUntilReceived(events, 2)) << what;
  }
}

TEST_F(SegmentIOTrackerTest, ThousandsOfEventsArriveInOrderOnce) {
  const auto trackAndReceive = [this](int count) {
    const Server events({Server::http("{}", "200 OK", "keep-alive")});
    const Server places({Server::http(kPlace)});
    use(events, places);
    const auto segment = tracker();
    QStringList names;
    for (int i = 0; i < count; ++i) {
      names.append(QString::number(i));
      segment->track(names.last(), QVariantMap{{a_, i}});
    }
    ASSERT_TRUE(runUntilReceived(events, count));
    EXPECT_TRUE(segment->pendingEvents().isEmpty());
    EXPECT_EQ(eventsOf(events), names);
    EXPECT_EQ(places.requests().size(), 1);
  };
  trackAndReceive(10);  // What is made once is made.
  const size_t before = mallinfo2().uordblks;
  trackAndReceive(2'000);
  // A waiting event on its own takes more than a kilobyte.
  EXPECT_TRUE(runUntil([&] { return mallinfo2().uordblks < before + 1'000'000; }))
      << before << " bytes before, " << mallinfo2().uordblks << " after";
}

TEST_F(SegmentIOTrackerTest, LivesUntilLookupIsAnswered) {
  const Server events({Server::http("{}")});
  const Server places({Server::http(kPlace)});
  use(events, places);
  std::weak_ptr<SegmentIOTracker> watched;
  {
    const auto segment = tracker();
    segment->track(a_, QVariantMap());
    watched = segment;
  }
  EXPECT_FALSE(watched.expired());
  EXPECT_TRUE(runUntilReceived(events, 1));
  EXPECT_TRUE(runUntil([&] { return watched.expired(); }));
}

TEST_F(SegmentIOTrackerTest, LogsFailuresAndNeverRetries) {
  const struct {
    QByteArray answer;
    QStringList lines;
  } cases[] = {{Server::http("{\"ok\": 1}", "500 Internal Server Error"),
                {QStringLiteral("data {\"ok\": 1}"), QStringLiteral("response 500"),
                 QStringLiteral("error (null)"),
                 QStringLiteral("Segment: response {\"ok\":1} error (null)")}},
               {Server::http("<html>"),
                {QStringLiteral("data <html>"), QStringLiteral("response 200"),
                 QStringLiteral("error (null)"),
                 QStringLiteral("Segment: response (null) error it is not JSON from byte 1 on")}},
               {Server::http("{\"ok\": 1}").chopped(4),
                {QStringLiteral("data {\"ok\""), QStringLiteral("response 200"),
                 QStringLiteral("error Connection closed")}},
               {Server::kHangUp,
                {QStringLiteral("data (null)"), QStringLiteral("response (null)"),
                 QStringLiteral("Segment: response (null) error Connection closed")}}};
  for (const auto& [answer, lines] : cases) {
    const LogCapture log;
    const Server events({answer});
    const Server places({Server::http(kPlace)});
    use(events, places);
    const auto segment = tracker();
    segment->track(QStringLiteral("one"), QVariantMap());
    segment->track(QStringLiteral("two"), QVariantMap());
    ASSERT_TRUE(runUntil([&] {
      return log.lines().filter(QStringLiteral("Segment: response")).size() == 2;
    })) << answer.toStdString();
    EXPECT_EQ(eventsOf(events), QStringList({QStringLiteral("one"), QStringLiteral("two")}));
    for (const QString& line : lines) {
      EXPECT_TRUE(log.lines().contains(line)) << line.toStdString() << " is not in\n"
                                              << log.lines().join(u'\n').toStdString();
    }
  }
}

TEST_F(SegmentIOTrackerTest, LogsSilentAndAbsentServersAndNeverRetries) {
  const std::pair<bool, const char*> cases[] = {
      {true, "Segment: response (null) error the server did not answer in time"},
      {false, "Segment: response (null) error Connection refused"}};
  for (const auto& [isThere, line] : cases) {
    const LogCapture log;
    const Server events({QByteArray()});
    const Server places({Server::http(kPlace)});
    use(events, places);
    if (!isThere) qputenv("KELVAR_ANALYTICS_SERVER", nobody());
    const auto segment = tracker();
    URLSession::shared()->setTimeout(std::chrono::milliseconds(500));
    segment->track(QStringLiteral("one"), QVariantMap());
    segment->track(QStringLiteral("two"), QVariantMap());
    ASSERT_TRUE(runUntil([&] { return log.lines().filter(QLatin1String(line)).size() == 2; }))
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(events.requests().size(), isThere ? 2 : 0);
    EXPECT_TRUE(segment->pendingEvents().isEmpty());
  }
  URLSession::shared()->setTimeout(std::chrono::seconds(30));
}

/// A silent location service is abandoned early enough, and so is a missing one.
TEST_F(SegmentIOTrackerTest, QueuedEventsAreSentWithoutLocationAtExit) {
  for (const bool hasService : {true, false}) {
    const Server events({Server::http("{}")});
    const Server places({QByteArray()});
    use(events, places);
    if (!hasService) qunsetenv("KELVAR_LOCATION_SERVER");
    const auto segment = tracker();
    for (const QString& name : {a_, b_}) segment->track(name, QVariantMap());
    finishReporting();
    EXPECT_EQ(eventsOf(events), QStringList({a_, b_}));
    EXPECT_FALSE(contextOf(events.wholeRequests().value(0), "location").isValid());
    EXPECT_EQ(LastPayload::path(), QStringLiteral("/v1/track"));
  }
}

TEST_F(SegmentIOTrackerTest, QueuedEventRequiresNameAndProperties) {
  const auto segment = tracker();
  EXPECT_THROW(segment->track({}, QVariantMap()), std::invalid_argument);
  EXPECT_TRUE(segment->isObtainingLocation());
  EXPECT_THROW(segment->track(a_, {}), std::invalid_argument);
  segment->addSuperProperties({{a_, 1}});
  EXPECT_FALSE(segment->superProperties()) << "there were none to add to";
  segment->track(a_, QVariantMap{{a_, QDateTime::currentDateTime()}});
  segment->track(b_, QVariantMap());
  EXPECT_EQ(segment->pendingEvents().size(), 2);
  const LogCapture log;
  EXPECT_EQ(segment->preparedRequests().size(), 1) << "one has properties that are no JSON";
  EXPECT_EQ(log.lines().size(), 1);
  segment->setContext(QVariantMap());
  EXPECT_THROW(segment->track(a_, QVariantMap{{a_, QDateTime::currentDateTime()}}),
               std::invalid_argument);
  EXPECT_TRUE(segment->pendingEvents().isEmpty()) << "what waited goes first";
}

TEST_F(SegmentIOTrackerTest, IdentifiesAndAliases) {
  const Server events({Server::http("{}")});
  use(events, events);
  const auto segment = tracker();
  segment->identifyEmail(QStringLiteral("x@example.com"));
  EXPECT_EQ(segment->email(), QStringLiteral("x@example.com"));
  segment->aliasId(a_, b_);
  segment->aliasFromUUIDTo(a_);
  EXPECT_THROW(segment->aliasId(a_, {}), std::invalid_argument);
  EXPECT_THROW(segment->aliasId({}, b_), std::invalid_argument);
  segment->setUuid({});
  EXPECT_THROW(segment->identifyEmail(a_), std::invalid_argument);
  EXPECT_THROW(segment->aliasFromUUIDTo(a_), std::invalid_argument);
  ASSERT_TRUE(runUntilReceived(events, 3));
  const QList<QByteArray> requests = events.wholeRequests();
  const std::pair<const char*, const char*> expected[] = {
      {"POST /v1/identify HTTP/1.1\r\n",
       R"({"anonymousId":"U","traits":{"email":"x@example.com","uuid":"U"},"userId":"x@example.com"})"},
      {"POST /v1/alias HTTP/1.1\r\n", R"({"previousId":"b","userId":"a"})"},
      {"POST /v1/alias HTTP/1.1\r\n", R"({"previousId":"U","userId":"a"})"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(requests[i].startsWith(expected[i].first)) << i;
    EXPECT_TRUE(requests[i].endsWith("\r\n\r\n" + QByteArray(expected[i].second)))
        << requests[i].toStdString();
    EXPECT_TRUE(requests[i].contains(
        "\r\nAuthorization: Basic UXg0bVQ4dkxyMk5jVzlwWmE2SHNLMWRZZTNVYko3Zkc6\r\n"
        "Content-Type: application/json\r\nAccept-Encoding: gzip\r\n"))
        << requests[i].toStdString();
  }
}

TEST_F(SegmentIOTrackerTest, SendsNothingUnlessConfiguredAndAllowed) {
  const struct {
    const char* doNotTrack;
    bool hasServers;
    bool isSent;
  } cases[] = {{"1", true, false}, {"true", true, false}, {"", false, false}, {"0", true, true}};
  for (const auto& [doNotTrack, hasServers, isSent] : cases) {
    const LogCapture log;
    const Server server({Server::http("{}")});
    TearDown();
    SetUp();
    if (hasServers) use(server, server);
    qputenv("DO_NOT_TRACK", doNotTrack);
    const auto segment = tracker();
    segment->identifyEmail(a_);
    segment->track(a_, QVariantMap());
    ASSERT_TRUE(runUntil(
        [&] { return !log.lines().filter(QStringLiteral("Segment: response")).isEmpty(); }));
    EXPECT_EQ(server.requests().size(), isSent ? 3 : 0) << doNotTrack;
    LastPayload::write();
    EXPECT_EQ(LastPayload::path().isNull(), !isSent) << doNotTrack;
    segment->track(a_, QVariantMap());
    EXPECT_EQ(segment->pendingEvents().size(), isSent ? 0 : 1) << "as without a network";
  }
}

TEST_F(SegmentIOTrackerTest, NeverLogsCredential) {
  const QByteArray credential = base64String(QString(kKey + u':')).toLatin1();
  const QByteArray told =
      "{\"key\": \"" + kKey.toLatin1() + "\", \"auth\": \"" + credential + "\"}";
  const Server events({Server::http(told), Server::http(told, "401 Unauthorized"),
                       Server::http(told).chopped(1),
                       Server::redirection("http://server.example/")});
  const Server places({Server::http(kPlace)});
  use(events, places);
  const LogCapture log;
  const auto segment = tracker();
  for (int i = 0; i < 5; ++i) segment->track(a_, QVariantMap());
  ASSERT_TRUE(runUntilReceived(events, 5));
  qputenv("KELVAR_ANALYTICS_SERVER", "http://key:" + credential + "@server.example");
  segment->aliasId(a_, b_);
  ASSERT_TRUE(runUntil(
      [&] { return !log.lines().filter(QStringLiteral("is not an HTTPS URL")).isEmpty(); }));
  const QString all = log.lines().join(u'\n');
  EXPECT_TRUE(all.contains(QStringLiteral("data {\"key\": \"***\", \"auth\": \"***\"}")));
  for (const QString& secret :
       {kKey, QString::fromLatin1(credential), AnalyticsSettings::locationKey()}) {
    EXPECT_FALSE(all.contains(secret)) << all.toStdString();
  }
}

TEST_F(SegmentIOTrackerTest, MasksCredentialInLogButNotInAnswer) {
  const Server server({Server::http(R"({"success": true})")});
  use(server, server);
  const LogCapture log;
  std::promise<QVariant> answer;
  SegmentIOTracker::sendRequest(SegmentIOTracker::aliasWithId(a_, b_, QStringLiteral("s")),
                                [&](const QVariant& came, const auto&) { answer.set_value(came); });
  EXPECT_EQ(answer.get_future().get(), (QVariantMap{{QStringLiteral("success"), true}}));
  EXPECT_EQ(log.lines()[0], QStringLiteral("data {\"***ucce******\": true}"));
}

TEST_F(SegmentIOTrackerTest, DecompressesGzipResponses) {
  const QByteArray packed = gzip("{\"ok\": 1}");
  const struct {
    const char* what;
    QByteArray body;
    QVariant response;
    const char* error;
  } cases[] = {{"whole", packed, QVariantMap{{QStringLiteral("ok"), 1}}, nullptr},
               {"empty", "", {}, "it is not JSON from byte 1 on"},
               {"cut off", packed.chopped(9), {}, "the answer cannot be unpacked"},
               {"damaged",
                QByteArray(packed).replace(packed.size() - 8, 1, "x"),
                {},
                "the answer cannot be unpacked"},
               {"a bomb",
                gzip(QByteArray(URLSession::kMaxBody + 1, ' ')),
                {},
                "the answer cannot be unpacked"}};
  for (const auto& [what, body, response, error] : cases) {
    const Server server(
        {Server::http(body).replace("Connection:", "Content-Encoding: gzip\r\nConnection:")});
    use(server, server);
    std::promise<std::pair<QVariant, QString>> answer;
    SegmentIOTracker::sendRequest(SegmentIOTracker::aliasWithId(a_, b_, kKey),
                                  [&](const QVariant& came, const std::optional<Error>& problem) {
                                    answer.set_value({came, messageOf(problem)});
                                  });
    const auto [came, problem] = answer.get_future().get();
    EXPECT_EQ(came, response) << what;
    EXPECT_EQ(problem, QLatin1String(error)) << what;
  }
}

TEST_F(SegmentIOTrackerTest, KeepsLastPayload) {
  const Server events({Server::http("{}")});
  use(events, events);
  const auto segment = tracker();
  EXPECT_TRUE(LastPayload::path().isNull());
  segment->aliasId(a_, QStringLiteral("old"));
  segment->aliasId(a_, QStringLiteral("new"));
  EXPECT_TRUE(LastPayload::path().isNull()) << "nothing is written while events come";
  ASSERT_TRUE(runUntil([] { return !LastPayload::path().isNull(); }));
  EXPECT_EQ(LastPayload::path(), QStringLiteral("/v1/alias"));
  EXPECT_EQ(LastPayload::body(), R"~({"previousId":"new","userId":"(not kept)"})~");

  // The user's identity and location are left out, wherever they occur.
  const QString email = QStringLiteral("me@example.com");
  segment->setContext(QVariantMap{{QStringLiteral("city"), QStringLiteral("Ulm")},
                                  {QStringLiteral("query"), QStringLiteral("192.0.2.1")}});
  segment->identifyEmail(email);
  LastPayload::write();
  EXPECT_EQ(LastPayload::body(),
            R"~({"anonymousId":"U","traits":{"email":"(not kept)","uuid":"U"},)~"
            R"~("userId":"(not kept)"})~");
  segment->track(a_, QVariantMap{{b_, QVariantList{email}}, {QStringLiteral("n"), 7}});
  LastPayload::write();
  const QByteArray kept = LastPayload::body();
  for (const char* personal : {"me@", "Ulm", "192.0.2.1"}) {
    EXPECT_FALSE(kept.contains(personal)) << kept.constData();
  }
  EXPECT_TRUE(kept.contains(R"("n":7)") && kept.contains(R"("event":"a")")) << kept.constData();
  EXPECT_TRUE(LastPayload::forget());
  EXPECT_TRUE(LastPayload::body().isEmpty());
}

}  // namespace
}  // namespace kelvar
