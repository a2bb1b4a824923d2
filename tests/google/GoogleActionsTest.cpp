// The web.* and net.* device actions as a scenario line runs them, and what they refuse.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/authservices/ASWebAuthenticationSessionControl.h"
#include "platform/foundation/URLTransfer.h"
#include "platform/foundation/NSURLSessionControl.h"
#include "platform/runtime/RuntimeControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"
#include "tests/google/LocalOAuthServer.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// The app on a device whose actions a test runs as scenario lines would.
struct DeviceWithSignIn : LaunchedApp {
  // Built on the context of the LaunchedApp base, which is constructed before this member and
  // destroyed after it.
  Device device{context};

  // Adds the connected scene to the device's list; google() relies on it being there as the first
  // entry.
  DeviceWithSignIn() { device.scenes().push_back(UIKitControl::connectWindowScene()); }

  // Runs the line's action and the device until idle; answers the action's complaint, or "" when
  // it took the line.
  std::string act(const json& line) {
    static const ActionTable actions = makeActionTable();
    const DeviceAction* action = actions.find(line.at("device").get<std::string>());
    if (!action) return "no such action";
    std::string complaint;
    try {
      action->run(device, line);
    } catch (const ScenarioError& e) {
      complaint = e.what();
    }
    runUntilIdle();
    return complaint;
  }
  void google(const std::string& id, const std::string& nonce = "n") {
    signInPluginOf(device.scenes()[0])
        ->google(RuntimeControl::makeCall(id, "google", {{"nonce", nonce}, {"iosClientId", "1-a.apps.googleusercontent.com"}}));
    runUntilIdle();
  }
  static std::optional<std::string> code(const std::string& id) {
    auto answer = RuntimeControl::callLog().answerOf(id);
    return answer ? answer->code : std::nullopt;
  }
};

}  // namespace

// Three sheets are up, oldest first. Session 1 names the second; web.fail without a number then
// takes the first, and web.finish takes the third, by then the only one left.
TEST(GoogleActions, WebActionsPickTheOldestSheetOrTheOneNamed) {
  DeviceWithSignIn app;
  app.google("first");
  app.google("second");
  app.google("third");
  EXPECT_EQ(app.act({{"device", "web.cancel"}, {"session", 1}}), "");
  EXPECT_EQ(DeviceWithSignIn::code("second"), "cancelled");
  // Code 1 is also the number of the session's own cancellation, but under another domain it must
  // count as a provider error.
  EXPECT_EQ(app.act({{"device", "web.fail"}, {"domain", "SomeDomain"}, {"code", 1}}), "");
  EXPECT_EQ(DeviceWithSignIn::code("first"), "provider_error");
  EXPECT_EQ(app.act({{"device", "web.finish"}, {"url", "com.googleusercontent.apps.1-a:/oauth2redirect?error=access_denied"}}), "");
  EXPECT_EQ(DeviceWithSignIn::code("third"), "cancelled");

  EXPECT_EQ(app.act({{"device", "web.refuseStart"}, {"refuse", true}}), "");
  app.google("refused");
  EXPECT_EQ(DeviceWithSignIn::code("refused"), "provider_error");
  // The refusal is a switch that outlasts the call it refused, so it has to be turned off before
  // the next sign-in.
  EXPECT_EQ(app.act({{"device", "web.refuseStart"}, {"refuse", false}}), "");
  app.google("accepted");
  // One sheet, the accepted one: the refused start left none behind.
  EXPECT_EQ(ASWebAuthenticationSessionControl::sessionsOnScreen().size(), 1u);
}

TEST(GoogleActions, BadLinesSayWhatIsWrong) {
  DeviceWithSignIn app;
  const std::string notPEM = testing::TempDir() + "/not-a-certificate.pem";
  std::ofstream(notPEM) << "not a certificate\n";
  const std::pair<json, std::string> rows[] = {
      {{{"device", "web.cancel"}}, "no web-authentication session is on screen"},
      {{{"device", "web.follow"}}, "no web-authentication session is on screen"},
      {{{"device", "web.finish"}}, "missing field \"url\" (string)"},
      {{{"device", "web.refuseStart"}, {"refuse", "yes"}}, "field \"refuse\" must be true or false"},
      {{{"device", "net.trustCA"}, {"file", "/nonexistent/ca.pem"}}, "no CA certificate could be read from \"/nonexistent/ca.pem\""},
      {{{"device", "net.trustCA"}, {"file", notPEM}}, "no CA certificate could be read from \"" + notPEM + "\""},
      {{{"device", "net.mapHost"}, {"host", "h"}, {"port", 0}, {"address", "127.0.0.1"}, {"toPort", 1}},
       "field \"port\" must be a port from 1 to 65535"},
      {{{"device", "net.mapHost"}, {"host", "h"}, {"port", 443}, {"address", "127.0.0.1"}}, "missing field \"toPort\" (integer)"},
      {{{"device", "random.fail"}, {"on", true}, {"status", 0}}, "field \"status\" must be a non-zero 32-bit status"},
      {{{"device", "random.fail"}}, "missing field \"on\" (boolean)"},
      {{{"device", "net.startOAuthServer"}, {"tokenReply", -1}}, "field \"tokenReply\" must be a byte count or \"endless\""},
      {{{"device", "net.startOAuthServer"}, {"tokenReply", "never"}}, "field \"tokenReply\" must be a byte count or \"endless\""},
      {{{"device", "net.startOAuthServer"}, {"tokenReply", 1.5}}, "field \"tokenReply\" must be a byte count or \"endless\""},
      {{{"device", "net.startOAuthServer"}, {"commonNameOnly", 1}}, "field \"commonNameOnly\" must be true or false"},
      {{{"device", "net.stopOAuthServer"}}, "the OAuth server is not running"},
      {{{"device", "net.mapHost"}, {"host", ""}, {"port", 443}, {"address", "127.0.0.1"}, {"toPort", 1}},
       "field \"host\" must be a host name or IPv4 address, without \":\" or spaces"},
      {{{"device", "net.mapHost"}, {"host", "a:1:b"}, {"port", 443}, {"address", "127.0.0.1"}, {"toPort", 1}},
       "field \"host\" must be a host name or IPv4 address, without \":\" or spaces"},
      {{{"device", "net.mapHost"}, {"host", "h"}, {"port", 443}, {"address", "127.0.0.1 "}, {"toPort", 1}},
       "field \"address\" must be a host name or IPv4 address, without \":\" or spaces"},
  };
  for (const auto& [line, message] : rows) EXPECT_EQ(app.act(line), message) << line.dump();

  app.google("g");
  EXPECT_EQ(app.act({{"device", "web.cancel"}, {"session", 1}}), "field \"session\" must be between 0 and 0");
  EXPECT_EQ(app.act({{"device", "web.finish"}, {"url", "not a url"}}), "field \"url\" is not a URL");
  EXPECT_FALSE(RuntimeControl::callLog().answerOf("g"));  // a bad line leaves the sheet up

  EXPECT_EQ(app.act({{"device", "net.startOAuthServer"}}), "");
  EXPECT_EQ(app.act({{"device", "net.startOAuthServer"}}), "the OAuth server is running already");
  EXPECT_EQ(app.act({{"device", "net.stopOAuthServer"}}), "");
  EXPECT_EQ(app.act({{"device", "net.stopOAuthServer"}}), "the OAuth server is not running");
}

TEST(GoogleActions, AServerStartedAfterAnotherStoppedServesTheGoogleHosts) {
  DeviceWithSignIn app;
  // Each server pads its token reply to its own size: the sign-in passes only on the second.
  EXPECT_EQ(app.act({{"device", "net.startOAuthServer"}, {"tokenReply", kURLReplyBodyLimit + 1}}), "");
  app.google("past");
  EXPECT_EQ(app.act({{"device", "web.follow"}}), "");
  EXPECT_EQ(DeviceWithSignIn::code("past"), "provider_error");
  EXPECT_EQ(app.act({{"device", "net.stopOAuthServer"}}), "");
  EXPECT_EQ(app.act({{"device", "net.startOAuthServer"}, {"tokenReply", kURLReplyBodyLimit}}), "");
  app.google("within");
  EXPECT_EQ(app.act({{"device", "web.follow"}}), "");
  const auto answer = RuntimeControl::callLog().answerOf("within");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->kind, CallAnswer::Kind::Resolved) << answer->message;
}

TEST(GoogleActions, TheLocalServerSignsInNoncesWhoseQueryKeepsSlashesAndQuestionMarks) {
  DeviceWithSignIn app;
  EXPECT_EQ(app.act({{"device", "net.startOAuthServer"}}), "");
  for (const std::string nonce : {"a/?", "?", "x?y=1&z=2#f"}) {
    app.google(nonce, nonce);
    EXPECT_EQ(app.act({{"device", "web.follow"}}), "");
    const auto answer = RuntimeControl::callLog().answerOf(nonce);
    ASSERT_TRUE(answer) << nonce;
    ASSERT_EQ(answer->kind, CallAnswer::Kind::Resolved) << nonce << ": " << answer->message;
    EXPECT_EQ(localOAuthServerClaims((*answer->data)["idToken"].get<std::string>())["nonce"], nonce);
  }
}

TEST(GoogleActions, AQueryCallbackCarriesTheFlowsOwnStateOnlyWhenAskedTo) {
  DeviceWithSignIn app;
  NSURLSessionControl::setInterceptorForTesting(
      [](const NSURLRequest&) { return std::optional<URLReply>(URLReply::answer(200, {}, R"({"id_token": "token-1"})")); });
  struct Row {
    json finish;
    std::optional<std::string> code;  // the answer's code: none when it resolved
  };
  const Row rows[] = {
      {{{"query", {{"code", "c"}}}, {"withState", true}}, std::nullopt},
      {{{"query", {{"error", "access_denied"}, {"code", "c"}}}, {"withState", true}}, std::nullopt},
      {{{"query", {{"error", "access_denied"}}}, {"withState", true}}, "cancelled"},
      {{{"query", {{"code", nullptr}}}, {"withState", true}}, "provider_error"},
      {{{"query", {{"code", "c"}}}}, "provider_error"},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.finish.dump());
    const std::string id = "g" + std::to_string(++n);
    app.google(id);
    json line = row.finish;
    line["device"] = "web.finish";
    EXPECT_EQ(app.act(line), "");
    app.runUntilIdle();
    const auto answer = RuntimeControl::callLog().answerOf(id);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, row.code);
  }
  // Only the callbacks with a code and the state went on to the token endpoint.
  EXPECT_EQ(NSURLSessionControl::sentRequests().size(), 2u);
  NSURLSessionControl::setInterceptorForTesting(nullptr);

  app.google("bad");
  EXPECT_EQ(app.act({{"device", "web.finish"}, {"query", {{"code", 1}}}}), "field \"query\" must be an object of strings (or nulls)");
  EXPECT_EQ(app.act({{"device", "web.finish"}, {"query", json::object()}, {"url", "a:/"}}), "give \"url\" or \"query\", not both");
  EXPECT_EQ(app.act({{"device", "web.finish"}, {"url", "a:/"}, {"withState", true}}), "field \"withState\" goes with \"query\", not \"url\"");
}
