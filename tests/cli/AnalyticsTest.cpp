#include <gtest/gtest.h>

#include <QProcess>

#include "analytics/LastPayload.h"
#include "analytics/SegmentIOTracker.h"
#include "analytics/SegmentServer.h"
#include "analytics/TrackerManager.h"
#include "core/KVPersister.h"
#include "platform/store/UserDefaults.h"

namespace kelvar {
namespace {

const QString kEmailKey = QStringLiteral("io.kelvarlabs.kelvar.email");

/// The built program with the test's settings and servers.
class AnalyticsTest : public SegmentServer {
 protected:
  QByteArray run(const QStringList& arguments = {}, const QProcessEnvironment& with = {}) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(with);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVAR_PROGRAM),
                  QStringList(QStringLiteral("analytics")) + arguments);
    program.waitForFinished(-1);
    status_ = program.exitCode();
    return program.readAllStandardOutput() + program.readAllStandardError();
  }
  QVariantMap report(const QProcessEnvironment& with = {}) {
    return Json::read(run({QStringLiteral("--json")}, with)).value().toMap();
  }

  static std::shared_ptr<TrackerManager> manager() {
    const auto client = std::make_shared<SegmentIOTracker>(QStringLiteral("key"));
    return std::make_shared<TrackerManager>(TrackerList{client},
                                            QStringLiteral("io.kelvarlabs.kelvar.tracker"));
  }

  int status_ = -1;
};

TEST_F(AnalyticsTest, ShowsWhatIsOn) {
  const struct {
    const char* server;
    const char* location;
    const char* doNotTrack;
    const char* says;
  } cases[] = {{"", "", "", "Analytics are off: no server is configured. No event is sent.\n"},
               {"", "https://place.example", "",
                "Analytics are off: no server is configured. No event is sent.\n"},
               {"https://a.example/", "https://place.example", "1",
                "Analytics are off: DO_NOT_TRACK is set. No event is sent.\n"},
               {"https://name:secret@a.example/", "https://place.example", "",
                "Analytics are on: events are sent to https://a.example/v1/track.\n"
                "This machine's location is requested from https://place.example/json/ once "
                "per run.\n"},
               {"http://name:secret@a.example", "https://place.example", "",
                "Analytics are off: http://a.example/v1/track is not an HTTPS URL. No event is "
                "sent.\n"},
               {"https://a.example", "", "",
                "Analytics are on: events are sent to https://a.example/v1/track.\n"
                "No location service is configured: only the first events of a run are sent.\n"}};
  for (const auto& [server, location, doNotTrack, says] : cases) {
    qputenv("KELVAR_ANALYTICS_SERVER", server);
    qputenv("KELVAR_LOCATION_SERVER", location);
    qputenv("DO_NOT_TRACK", doNotTrack);
    const QByteArray text = run();
    EXPECT_TRUE(text.startsWith(says)) << text.toStdString();
    EXPECT_EQ(status_, 0);
  }
}

TEST_F(AnalyticsTest, ShowsWhatWouldBeSent) {
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_AT.UTF-8"));
  environment.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
  KVPersister().setObject(QStringLiteral("me@example.com"), kEmailKey);
  const QString uuid = manager()->uuid();
  const QVariantMap before = report(environment);
  EXPECT_EQ(before[QStringLiteral("wasSent")], false);
  EXPECT_EQ(before[QStringLiteral("uuid")], uuid);
  EXPECT_EQ(before[QStringLiteral("email")], QStringLiteral("me@example.com"));
  const QVariantMap payload = before[QStringLiteral("payload")].toMap();
  EXPECT_EQ(payload[QStringLiteral("anonymousId")], uuid);
  EXPECT_EQ(payload[QStringLiteral("userId")], QStringLiteral("me@example.com"));
  EXPECT_TRUE(payload[QStringLiteral("timestamp")].toString().endsWith(QStringLiteral("+0900")));
  const QVariantMap context = payload[QStringLiteral("context")].toMap();
  EXPECT_EQ(context[QStringLiteral("locale")], QStringLiteral("de-AT"));
  EXPECT_EQ(context[QStringLiteral("timezone")], QStringLiteral("Asia/Tokyo"));
}

TEST_F(AnalyticsTest, ShowsWhatWasSentLast) {
  const Server events({Server::http("{}")});
  const Server places({Server::http(R"({"city": "Ulm"})")});
  use(events, places);
  manager()->track(QStringLiteral("Opened"), QVariantMap());
  ASSERT_TRUE(runUntil([] { return !LastPayload::path().isNull(); }));
  ASSERT_TRUE(runUntilReceived(events, 1));
  const QVariantMap after = report();
  EXPECT_EQ(after[QStringLiteral("wasSent")], true);
  EXPECT_EQ(after[QStringLiteral("path")], QStringLiteral("/v1/track"));
  QVariantMap sent = bodyOf(events.wholeRequests()[0]);
  QVariantMap context = sent[QStringLiteral("context")].toMap();
  for (const char* place : {"ip", "location"}) {
    context[QLatin1String(place)] = QStringLiteral("(not kept)");
  }
  sent[QStringLiteral("context")] = context;
  EXPECT_EQ(after[QStringLiteral("payload")].toMap(), sent);
  EXPECT_TRUE(run().contains("\"event\": \"Opened\""));
}

TEST_F(AnalyticsTest, ResetForgetsTheIdentity) {
  const Server events({Server::http("{}")});
  use(events, events);
  KVPersister().setObject(QStringLiteral("me@example.com"), kEmailKey);
  KVPersister().setObject(7, QStringLiteral("com.example.other"));
  KVPersister().setObject(kEmailKey, QStringLiteral("io.kelvarlabs.kelvar.identifiedUser"));
  TrackerManager(TrackerList(), QStringLiteral(""));
  const auto first = manager();
  first->setEmail(QStringLiteral("me@example.com"));
  first->track(QStringLiteral("Opened"), QVariantMap());
  ASSERT_TRUE(runUntilReceived(events, 2));
  EXPECT_TRUE(
      run({QStringLiteral("reset")}).contains("kelvar settings remove " + kEmailKey.toUtf8()));
  EXPECT_EQ(status_, 0);
  EXPECT_EQ(UserDefaults::standard().keys(),
            QStringList({QStringLiteral("com.example.other"), kEmailKey}));
  EXPECT_TRUE(run().contains("This installation has no identifier yet.\n"));
  EXPECT_NE(manager()->uuid(), first->uuid());
}

TEST_F(AnalyticsTest, UnreadableSettingsAreAFailure) {
  qputenv("KELVAR_DEFAULTS", dir_.path().toUtf8());
  for (const QStringList& arguments : {QStringList(), QStringList(QStringLiteral("reset"))}) {
    EXPECT_TRUE(run(arguments).startsWith("kelvar: the settings in "));
    EXPECT_EQ(status_, 1);
  }
}

}  // namespace
}  // namespace kelvar
