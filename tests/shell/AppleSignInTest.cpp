// Sign in with Apple through the sign-in plugin: the nonce check, the request the sheet gets, the
// busy guard, the outcomes, the anchor, and the threads it all runs on.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/authservices/ASAuthorizationAppleIDCredential.h"
#include "platform/authservices/ASAuthorizationError.h"
#include "platform/authservices/ASPasswordCredential.h"
#include "platform/authservices/AuthorizationControl.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/runtime/RuntimeControl.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// SHA-256("abc"), FIPS 180-2 appendix B.1.
const char* const kAbcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// A launched application with one connected window scene and that scene's sign-in plugin. The
// order of the fields matters: the plugin is looked up through the scene, so the scene has to be
// initialised first.
struct AppleSignIn : LaunchedApp {
  std::shared_ptr<UIWindowScene> scene = UIKitControl::connectWindowScene();
  std::shared_ptr<VostraneSignInPlugin> plugin = signInPluginOf(scene);

  // Calls the plugin directly on the test's own thread, without going through the bridge. Only the
  // nonce check has run when this returns; the test has to call runUntilIdle() before it looks for
  // a request or a later answer.
  CallPtr call(const std::string& id, json options) {
    auto call = RuntimeControl::makeCall(id, "apple", std::move(options));
    plugin->apple(call);
    return call;
  }
  // Empty while the call is unanswered. Answers are found by id, so calls within one test need
  // different ids.
  static std::optional<CallAnswer> answer(const std::string& id) { return RuntimeControl::callLog().answerOf(id); }
};

// A rejection carries the same word as message and as code, and has neither an error object nor
// data. The ASSERT leaves only this helper when there is no answer, which keeps the lines below it
// from reading an empty optional; the calling test goes on.
void expectRejected(const std::optional<CallAnswer>& answer, const std::string& code) {
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->kind, CallAnswer::Kind::Rejected);
  EXPECT_EQ(answer->message, code);
  EXPECT_EQ(answer->code, code);
  EXPECT_FALSE(answer->error);
  EXPECT_FALSE(answer->data);
}

// Compares the whole data object, so an extra or missing field fails as well as a wrong value.
void expectResolved(const std::optional<CallAnswer>& answer, const json& data) {
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->kind, CallAnswer::Kind::Resolved);
  EXPECT_EQ(answer->data, data);
}

Data bytes(std::initializer_list<std::uint8_t> values) { return Data(values); }

}  // namespace

TEST(SignInPlugin, IsVostraneSignInWithTheAppleMethodAsAPromise) {
  LaunchedApp app;
  // The second plugin is built with another id and name, yet the expectations are the same for
  // both: these arguments do not change what identifier() and jsName() report.
  for (const auto& plugin : {std::make_shared<VostraneSignInPlugin>(), std::make_shared<VostraneSignInPlugin>(nullptr, "id", "name")}) {
    EXPECT_EQ(plugin->identifier(), "VostraneSignInPlugin");
    EXPECT_EQ(plugin->jsName(), "VostraneSignIn");
    // An ASSERT, because the lines below index the first element.
    ASSERT_EQ(plugin->pluginMethods().size(), 1u);
    EXPECT_EQ(plugin->pluginMethods()[0].name, "apple");
    EXPECT_EQ(plugin->pluginMethods()[0].returnType, "promise");
  }
}

TEST(AppleSignIn, ANonceThatIsMissingEmptyOrNoStringIsInvalidAtOnce) {
  AppleSignIn app;
  // The row's name also serves as the call id, which keeps the answers apart in the call log.
  const std::pair<const char*, json> rows[] = {
      {"missing", json::object()},          {"empty", {{"nonce", ""}}},   {"a number", {{"nonce", 42}}},
      {"null", {{"nonce", nullptr}}},       {"a boolean", {{"nonce", true}}}, {"an array", {{"nonce", json::array({"n"})}}},
  };
  for (const auto& [name, options] : rows) {
    SCOPED_TRACE(name);
    app.call(name, options);
    expectRejected(AppleSignIn::answer(name), "invalid");  // before any hop to the main queue
  }
  app.runUntilIdle();
  EXPECT_TRUE(AuthorizationControl::pending().empty());
  EXPECT_TRUE(app.context.recorder().values("screen").empty());  // no sheet was shown

  // Spaces are neither trimmed nor taken as empty: the nonce is accepted, and the request carries
  // the hash of exactly three spaces.
  app.call("spaces", {{"nonce", "   "}});
  app.runUntilIdle();
  ASSERT_EQ(AuthorizationControl::pending().size(), 1u);
  EXPECT_EQ(AuthorizationControl::pending()[0].nonce, VostraneSignInPlugin::sha256Hex("   "));
  EXPECT_FALSE(AppleSignIn::answer("spaces"));
}

TEST(AppleSignIn, TheRequestAsksForEmailOnlyAndCarriesTheNoncesHash) {
  AppleSignIn app;
  app.call("a1", {{"nonce", "abc"}});
  EXPECT_TRUE(AuthorizationControl::pending().empty());  // the request starts on the main queue
  app.runUntilIdle();
  const auto pending = AuthorizationControl::pending();
  ASSERT_EQ(pending.size(), 1u);
  // The whole list is compared, so asking for a further scope, such as the full name, would fail
  // here.
  EXPECT_EQ(pending[0].scopes, (std::vector<ASAuthorizationScope>{ASAuthorizationScopeEmail}));
  // The request holds the digest, not the nonce "abc" that the caller passed.
  EXPECT_EQ(pending[0].nonce, kAbcDigest);
  EXPECT_EQ(app.context.recorder().values("screen"),
            (std::vector<json>{{{"sheet", "appleSignIn"}, {"shown", true}, {"request", 1}, {"scopes", {"email"}}}}));
}

TEST(AppleSignIn, Sha256HexIsSixtyFourLowercaseHexDigitsOfTheUTF8Bytes) {
  // FIPS 180-2 appendix B.1 and B.2.
  EXPECT_EQ(VostraneSignInPlugin::sha256Hex("abc"), kAbcDigest);
  // This message is 56 bytes long. With the padding byte and the eight-byte length it needs 65
  // bytes, one more than a SHA-256 block, so it also exercises hashing across two blocks.
  EXPECT_EQ(VostraneSignInPlugin::sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // lowercaseHex gives one two-digit string per digest byte, so 32 bytes make 32 pairs, and joined
  // they make the 64 digits.
  const auto pairs = VostraneSignInPlugin::lowercaseHex(SHA256::hash(dataFromString("abc")));
  ASSERT_EQ(pairs.size(), 32u);
  EXPECT_EQ(pairs.front(), "ba");
  EXPECT_EQ(pairs.back(), "ad");
  // Non-ASCII text is hashed as its UTF-8 bytes.
  EXPECT_EQ(VostraneSignInPlugin::sha256Hex("\xC3\xA9"), "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c");
}

TEST(AppleSignIn, ASecondCallWhilePendingIsBusyAndAThirdAfterTheAnswerIsAccepted) {
  AppleSignIn app;
  app.call("first", {{"nonce", "n1"}});
  // Both calls are made before the main queue runs. Their blocks then run in order: the first
  // takes the pending place, and the second finds it taken and is rejected.
  app.call("second", {{"nonce", "n2"}});
  app.runUntilIdle();
  expectRejected(AppleSignIn::answer("second"), "busy");
  EXPECT_FALSE(AppleSignIn::answer("first"));
  ASSERT_EQ(AuthorizationControl::pending().size(), 1u);
  // The rejected call must leave the pending request as it was, so the nonce is still that of the
  // first call.
  EXPECT_EQ(AuthorizationControl::pending()[0].nonce, VostraneSignInPlugin::sha256Hex("n1"));

  // Completing the request does not answer the call by itself; the answer is there after the main
  // run loop has run again.
  AuthorizationControl::completeWithCredential(
      std::make_shared<ASAuthorizationAppleIDCredential>(dataFromString("token-1"), dataFromString("code-1")));
  app.runUntilIdle();
  expectResolved(AppleSignIn::answer("first"), {{"idToken", "token-1"}, {"authorizationCode", "code-1"}});

  // Accepted only because answering the first call also freed the plugin; without that this call
  // would be rejected as busy.
  app.call("third", {{"nonce", "n3"}});
  app.runUntilIdle();
  EXPECT_FALSE(AppleSignIn::answer("third"));
  ASSERT_EQ(AuthorizationControl::pending().size(), 1u);
  EXPECT_EQ(AuthorizationControl::pending()[0].nonce, VostraneSignInPlugin::sha256Hex("n3"));
}

TEST(AppleSignIn, OnlyTheUserCancellingIsCancelledEveryOtherErrorIsAProviderError) {
  AppleSignIn app;
  // Domain and code both count. The last row has the number 1001, which means cancelled in the
  // authorization domain, but under another domain, so it must come out as a provider error. Code
  // 1005 stands for numbers outside the named ones.
  const std::pair<ErrorPtr, const char*> rows[] = {
      {makeError(ASAuthorizationErrorDomain, ASAuthorizationErrorCanceled, "canceled"), "cancelled"},
      {makeError(ASAuthorizationErrorDomain, ASAuthorizationErrorUnknown, "unknown"), "provider_error"},
      {makeError(ASAuthorizationErrorDomain, ASAuthorizationErrorInvalidResponse, "invalid response"), "provider_error"},
      {makeError(ASAuthorizationErrorDomain, ASAuthorizationErrorNotHandled, "not handled"), "provider_error"},
      {makeError(ASAuthorizationErrorDomain, ASAuthorizationErrorFailed, "failed"), "provider_error"},
      {makeError(ASAuthorizationErrorDomain, 1005, "a code of a later system"), "provider_error"},
      {makeError("NSURLErrorDomain", 1001, "another domain's 1001"), "provider_error"},
  };
  // Numbers the calls, giving ids "call 1" to "call 7", because all rows share one application and
  // one call log.
  int n = 0;
  for (const auto& [error, code] : rows) {
    SCOPED_TRACE(error->localizedDescription);
    const std::string id = "call " + std::to_string(++n);
    app.call(id, {{"nonce", "n"}});
    app.runUntilIdle();
    // An ASSERT, so that the test stops if no request was pending to complete.
    ASSERT_TRUE(AuthorizationControl::completeWithError(error));
    app.runUntilIdle();
    expectRejected(AppleSignIn::answer(id), code);  // and the next row's call is accepted again
  }
}

TEST(AppleSignIn, TheCredentialDecidesTheAnswer) {
  struct Row {
    const char* name;
    std::shared_ptr<ASAuthorizationCredential> credential;
    std::optional<json> resolved;  // none: rejected "provider_error"
  };
  // Either part may be absent, which differs from being present with bytes that are not text; the
  // rows cover both.
  auto appleID = [](std::optional<Data> token, std::optional<Data> code) {
    return std::make_shared<ASAuthorizationAppleIDCredential>(std::move(token), std::move(code));
  };
  // Token and code are treated differently. Without a readable token the call is rejected, while a
  // missing or unreadable code becomes an empty string in a resolved answer. In {0xC3, 0x28} the
  // first byte announces a second one, but 0x28 is no continuation byte, so the pair is not UTF-8.
  const Row rows[] = {
      {"token and code", appleID(dataFromString("eyJ.tok"), dataFromString("c0de")), json{{"idToken", "eyJ.tok"}, {"authorizationCode", "c0de"}}},
      {"no code", appleID(dataFromString("eyJ.tok"), std::nullopt), json{{"idToken", "eyJ.tok"}, {"authorizationCode", ""}}},
      {"a code that is not UTF-8", appleID(dataFromString("eyJ.tok"), bytes({0xC3, 0x28})),
       json{{"idToken", "eyJ.tok"}, {"authorizationCode", ""}}},
      {"no token", appleID(std::nullopt, dataFromString("c0de")), std::nullopt},
      {"a token that is not UTF-8", appleID(bytes({0xFF, 0xFE, 0x41}), dataFromString("c0de")), std::nullopt},
      {"a password credential", std::make_shared<ASPasswordCredential>("user@example.com", "secret"), std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new application for each row, so that the ids "a" and "next" can be used again and no
    // request is left over from the row before.
    AppleSignIn app;
    app.call("a", {{"nonce", "n"}});
    app.runUntilIdle();
    ASSERT_TRUE(AuthorizationControl::completeWithCredential(row.credential));
    app.runUntilIdle();
    if (row.resolved)
      expectResolved(AppleSignIn::answer("a"), *row.resolved);
    else
      expectRejected(AppleSignIn::answer("a"), "provider_error");
    // Checked after resolved and rejected rows alike: a path that answered but kept the call
    // pending would make this one busy.
    app.call("next", {{"nonce", "n"}});
    app.runUntilIdle();
    EXPECT_EQ(AuthorizationControl::pending().size(), 1u);  // the plugin is idle again
  }
}

TEST(AppleSignIn, AnOutcomeWithNothingPendingAnswersNothing) {
  AppleSignIn app;
  // The delegate methods are called directly, as no request exists that could be completed. The
  // controller is null, so the plugin has to manage without it here.
  app.plugin->authorizationControllerDidCompleteWithError(nullptr, makeError(ASAuthorizationErrorDomain, 1001, "canceled"));
  app.plugin->authorizationControllerDidCompleteWithAuthorization(
      nullptr, std::make_shared<ASAuthorization>(std::make_shared<ASAuthorizationAppleIDCredential>(dataFromString("t"), std::nullopt)));
  app.runUntilIdle();
  EXPECT_TRUE(app.context.recorder().values("answer").empty());
  // The stray outcomes must not leave the plugin looking busy either, so a normal call still
  // starts a request.
  app.call("a", {{"nonce", "n"}});
  app.runUntilIdle();
  EXPECT_EQ(AuthorizationControl::pending().size(), 1u);
}

TEST(AppleSignIn, TheSheetIsAnchoredOnTheBridgesWindowElseTheFirstKeyWindowElseANewWindow) {
  AppleSignIn app;
  // The application's first scene stays connected, so there are two windows to choose from and the
  // anchor shows which rule was used.
  auto second = UIKitControl::connectWindowScene();

  // The plugin of the second scene presents on its own window, though the first scene's key window
  // comes first.
  signInPluginOf(second)->apple(RuntimeControl::makeCall("second", "apple", {{"nonce", "n"}}));
  app.runUntilIdle();
  ASSERT_EQ(AuthorizationControl::pending().size(), 1u);
  EXPECT_EQ(AuthorizationControl::pending()[0].anchor, windowOf(second));
  AuthorizationControl::completeWithError(ASAuthorizationErrorCanceled);

  // A bridge whose web view is in no window: the first key window of the connected scenes.
  auto bridge = std::make_shared<Bridge>(std::make_shared<WKWebView>());
  // Registering with the bridge is what links this plugin to it. The bridge's web view was never
  // placed in a window, so the search has to go on to the connected scenes.
  auto detached = std::make_shared<VostraneSignInPlugin>();
  bridge->registerPluginInstance(detached);
  detached->apple(RuntimeControl::makeCall("detached", "apple", {{"nonce", "n"}}));
  app.runUntilIdle();
  ASSERT_EQ(AuthorizationControl::pending().size(), 1u);
  EXPECT_EQ(AuthorizationControl::pending()[0].anchor, windowOf(app.scene));
  AuthorizationControl::completeWithError(ASAuthorizationErrorCanceled);

  // No bridge and no key window among the scenes: a new window attached to no scene.
  UIKitControl::setSceneOrderForTesting({});
  // The empty scene order set above hides both scenes from the search, and this plugin is
  // registered with no bridge, so only the last choice remains.
  auto alone = std::make_shared<VostraneSignInPlugin>();
  alone->apple(RuntimeControl::makeCall("alone", "apple", {{"nonce", "n"}}));
  app.runUntilIdle();
  ASSERT_EQ(AuthorizationControl::pending().size(), 1u);
  auto anchor = AuthorizationControl::pending()[0].anchor;
  // The anchor must exist before the next line follows the pointer.
  ASSERT_TRUE(anchor);
  EXPECT_FALSE(anchor->windowScene());
  // Having no scene is not enough; the window must also differ from the two that exist already.
  EXPECT_NE(anchor, windowOf(app.scene));
  EXPECT_NE(anchor, windowOf(second));
}

// A responder that notes on which thread each call was answered.
class ThreadNotingResponder : public CallResponder {
 public:
  // The thread is read inside the callback, so the flag tells where the answer was given, not
  // where the test later looks at it.
  void answered(const std::string& id, const CallAnswer& answer) override {
    std::lock_guard lock(mutex_);
    answers_[id] = {answer, NSThread::isMainThread()};
  }
  // Makes a second answer to the same call fail the test on whichever thread it arrives.
  void answeredTwice(const std::string& id) override { ADD_FAILURE() << id << " answered twice"; }
  // Returns a copy made under the lock, so the caller can use it without holding the mutex. Empty
  // means not answered yet.
  std::optional<std::pair<CallAnswer, bool>> of(const std::string& id) {
    std::lock_guard lock(mutex_);
    auto it = answers_.find(id);
    if (it == answers_.end()) return std::nullopt;
    return it->second;
  }

 private:
  // Guards answers_, which is written from the calling thread as well as from the main thread.
  std::mutex mutex_;
  // The flag is true when the answer came on the main thread.
  std::map<std::string, std::pair<CallAnswer, bool>> answers_;
};

TEST(AppleSignIn, CalledOffTheMainThreadChecksThereAndDoesTheRestOnTheMainQueue) {
  AppleSignIn app;
  auto responder = std::make_shared<ThreadNotingResponder>();
  // Builds the calls by hand instead of with makeCall, so that their answers go to this responder.
  auto make = [&](const std::string& id, json options) { return std::make_shared<PluginCall>(id, "apple", std::move(options), responder); };
  auto invalid = make("invalid", json::object());
  auto accepted = make("accepted", {{"nonce", "abc"}});
  auto busy = make("busy", {{"nonce", "abc"}});

  // One thread makes the three calls in turn, which fixes the order of their blocks on the main
  // queue. Joining it before the checks makes sure that the calls have returned.
  std::thread caller([&] {
    app.plugin->apple(invalid);
    app.plugin->apple(accepted);
    app.plugin->apple(busy);
  });
  caller.join();

  // The check ran on the calling thread; the rest waits for the main queue.
  auto answer = responder->of("invalid");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->first.message, "invalid");
  // False: the invalid nonce was answered on the calling thread.
  EXPECT_FALSE(answer->second);
  EXPECT_FALSE(responder->of("accepted"));
  EXPECT_FALSE(responder->of("busy"));
  // Two blocks for three calls: "accepted" and "busy" each queued one, while "invalid" was
  // answered before queueing anything.
  EXPECT_EQ(app.context.mainRunLoop().pendingBlocks(), 2u);
  EXPECT_TRUE(AuthorizationControl::pending().empty());

  app.runUntilIdle();
  answer = responder->of("busy");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->first.message, "busy");
  // The busy check is made on the main thread, so the pending state is not compared on the calling
  // thread.
  EXPECT_TRUE(answer->second);
  ASSERT_EQ(AuthorizationControl::pending().size(), 1u);
  EXPECT_EQ(AuthorizationControl::pending()[0].nonce, kAbcDigest);

  AuthorizationControl::completeWithCredential(std::make_shared<ASAuthorizationAppleIDCredential>(dataFromString("tok"), std::nullopt));
  EXPECT_FALSE(responder->of("accepted"));  // the delegate hears in a later turn
  app.runUntilIdle();
  answer = responder->of("accepted");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->first.data, (json{{"idToken", "tok"}, {"authorizationCode", ""}}));
  EXPECT_TRUE(answer->second);
}

TEST(AppleSignIn, ThroughTheRuntimesCallingThread) {
  AppleSignIn app;
  // Finds plugin and method by their JavaScript names through the scene's bridge, the route that
  // the direct calls above leave out.
  RuntimeControl::dispatch(bridgeControllerOf(app.scene)->bridge(), "VostraneSignIn", "apple", "r1", {{"nonce", "abc"}});
  app.runUntilIdle();
  ASSERT_EQ(AuthorizationControl::pending().size(), 1u);
  AuthorizationControl::completeWithError(ASAuthorizationErrorCanceled);
  app.runUntilIdle();
  expectRejected(AppleSignIn::answer("r1"), "cancelled");
  // The sheet is reported as closed under the same request number that it was shown with, so the
  // two records can be paired.
  EXPECT_EQ(app.context.recorder().values("screen").back(), (json{{"sheet", "appleSignIn"}, {"shown", false}, {"request", 1}}));
}
