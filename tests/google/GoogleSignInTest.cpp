// Google sign-in through the sign-in plugin: the checks, the PKCE values and the authorization URL,
// the callback, the token request and its reply, flows at once, and real HTTPS round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

#include <openssl/evp.h>

#include "platform/authservices/ASWebAuthenticationSessionControl.h"
#include "platform/authservices/ASWebAuthenticationSessionError.h"
#include "platform/crypto/SecRandomControl.h"
#include "platform/foundation/NSURLError.h"
#include "platform/foundation/NSURLSessionControl.h"
#include "platform/foundation/URLTransfer.h"
#include "platform/runtime/RuntimeControl.h"
#include "tests/google/LocalOAuthServer.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// Follows Google sign-in from the plugin call to its answer: a sheet opens on an authorization
// URL, its callback is checked, and the code is exchanged for an ID token. Most tests start a
// flow, take its session from the screen, end it with a callback URL or an error, and read the
// answer from the call log by id. Token requests are answered by an interceptor, or by a local
// HTTPS server in the last tests. The state value ties a callback to its flow, so a test has to
// read it from the sheet's URL before it can build a callback that succeeds.
const std::string kClientId = "123-abc.apps.googleusercontent.com";
// The reversed client identifier, written out instead of computed, so the tests do not repeat the
// plugin's own derivation.
const std::string kScheme = "com.googleusercontent.apps.123-abc";

// Returns the first item of that name. The result is nullopt both when the name is missing and
// when the item has no value, as in "?code"; "?code=" gives an empty string.
std::optional<std::string> itemValue(const std::vector<NSURLQueryItem>& items, const std::string& name) {
  for (const auto& item : items)
    if (item.name == name) return item.value;
  return std::nullopt;
}

// True for an empty text as well, so callers check the length separately. The cast is needed
// because isalnum is undefined for negative char values.
bool urlSafeAlphabet(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; });
}

std::string bodyOf(const NSURLRequest& request) {
  // The marker keeps a request without a body apart from one whose body is empty.
  return request.HTTPBody() ? std::string(request.HTTPBody()->begin(), request.HTTPBody()->end()) : "<none>";
}

// A form body has the syntax of a URL query, so putting "?" in front lets NSURLComponents split it
// and undo the percent-escapes.
std::vector<NSURLQueryItem> formItems(const std::string& body) {
  return NSURLComponents::componentsWithString("?" + body)->queryItems().value();
}

struct GoogleSignIn : LaunchedApp {
  std::shared_ptr<UIWindowScene> scene = UIKitControl::connectWindowScene();
  // Declared after the scene because its initializer uses it; members are initialized in the order
  // of their declaration.
  std::shared_ptr<VostraneSignInPlugin> plugin = signInPluginOf(scene);

  // Lets the launch settle first, so that what a test observes afterwards comes from its own
  // calls.
  GoogleSignIn() { runUntilIdle(); }

  static json options(const std::string& nonce = "nonce-1", const std::string& clientId = kClientId) {
    return json{{"nonce", nonce}, {"iosClientId", clientId}};
  }
  // Calls the plugin directly and does not run the loop. A test can therefore tell an answer given
  // within the call from one that needs a later turn.
  CallPtr google(const std::string& id, json options = GoogleSignIn::options()) {
    auto call = RuntimeControl::makeCall(id, "google", std::move(options));
    plugin->google(call);
    return call;
  }
  // Starts a flow and runs until its sheet is up; the newest session on screen is this flow's.
  std::shared_ptr<ASWebAuthenticationSession> startFlow(const std::string& id, json options = GoogleSignIn::options()) {
    google(id, std::move(options));
    runUntilIdle();
    auto sessions = ASWebAuthenticationSessionControl::sessionsOnScreen();
    // Gives nullptr when no sheet is up. An older sheet still on screen would be returned if the
    // new flow opened none, so tests end earlier sheets or compare the sessions.
    return sessions.empty() ? nullptr : sessions.back();
  }
  static std::vector<NSURLQueryItem> authorizationItems(const ASWebAuthenticationSession& session) {
    return NSURLComponents::componentsWithURLResolvingAgainstBaseURL(ASWebAuthenticationSessionControl::URL(session), false)
        ->queryItems()
        .value();
  }
  // Dereferences the state item without a check, so it is meant for a session whose URL carries
  // one.
  static std::string stateOf(const ASWebAuthenticationSession& session) { return *itemValue(authorizationItems(session), "state"); }
  void finish(ASWebAuthenticationSession& session, const std::string& url) {
    // A failed ASSERT leaves just this helper, without running the loop; the calling test goes on
    // and fails at its next expectation.
    ASSERT_TRUE(ASWebAuthenticationSessionControl::finishWithCallbackURL(session, *NSURL::URLWithString(url)));
    runUntilIdle();
  }
  // Token requests answered without a socket; each reply names the code it was asked with.
  static void answerTokenRequests(long status = 200) {
    NSURLSessionControl::setInterceptorForTesting([status](const NSURLRequest& request) -> std::optional<URLReply> {
      const auto code = itemValue(formItems(bodyOf(request)), "code").value_or("?");
      return URLReply::answer(status, {{"Content-Type", "application/json"}}, json{{"id_token", "token-for-" + code}}.dump());
    });
  }
  static std::vector<NSURLRequest> tokenRequests() { return NSURLSessionControl::sentRequests(); }
  static std::optional<CallAnswer> answer(const std::string& id) { return RuntimeControl::callLog().answerOf(id); }
};

// A rejection carries the same text as message and code, with no error object or data. The ASSERT
// comes first so that an unanswered call is reported instead of dereferenced.
void expectRejected(const std::optional<CallAnswer>& answer, const std::string& code, const std::string& context = "") {
  ASSERT_TRUE(answer) << context;
  EXPECT_EQ(answer->kind, CallAnswer::Kind::Rejected) << context;
  EXPECT_EQ(answer->message, code) << context;
  EXPECT_EQ(answer->code, code) << context;
  EXPECT_FALSE(answer->error) << context;
  EXPECT_FALSE(answer->data) << context;
}

void expectResolved(const std::optional<CallAnswer>& answer, const json& data, const std::string& context = "") {
  ASSERT_TRUE(answer) << context;
  EXPECT_EQ(answer->kind, CallAnswer::Kind::Resolved) << context;
  EXPECT_EQ(answer->data, data) << context;
}

}  // namespace

// Fixed vector for the S256 method: the SHA-256 digest of the verifier's text in URL-safe base64.
// The 32 bytes of the digest make 43 characters once the padding is left off.
TEST(GooglePKCE, ChallengeIsRFC7636AppendixB) {
  EXPECT_EQ(VostraneSignInPlugin::codeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(GooglePKCE, RandomURLSafeStringsHaveNoPaddingAndOnlyTheURLSafeAlphabet) {
  PlatformContext context;
  // Each character holds 6 bits, so the length is the bit count divided by 6, rounded up: 1 byte
  // gives 2 characters, 2 give 3, 24 give 32 and 48 give 64. The last two are the lengths the
  // flow's state and verifier have.
  const std::pair<std::size_t, std::size_t> lengths[] = {{1, 2}, {2, 3}, {3, 4}, {24, 32}, {48, 64}};
  for (const auto& [bytes, characters] : lengths) {
    // Enough draws that "+" and "/" would turn up in plain base64.
    for (int i = 0; i < 50; ++i) {
      const auto text = VostraneSignInPlugin::randomURLSafeString(bytes);
      ASSERT_TRUE(text);
      EXPECT_EQ(text->size(), characters);
      EXPECT_TRUE(urlSafeAlphabet(*text)) << *text;
    }
  }
  SecRandomControl::setFailure(-25291);
  // When the random source fails there must be no string at all, not a short or predictable one.
  EXPECT_FALSE(VostraneSignInPlugin::randomURLSafeString(48));
}

// Each row breaks one rule: both options must be non-empty strings, and the client identifier must
// end in exactly ".apps.googleusercontent.com", with case and trailing characters counting.
TEST(GoogleSignIn, MissingOrMalformedOptionsAreInvalidAtOnce) {
  GoogleSignIn app;
  const std::pair<const char*, json> rows[] = {
      {"no options", json::object()},
      {"nonce missing", {{"iosClientId", kClientId}}},
      {"nonce empty", GoogleSignIn::options("")},
      {"nonce a number", {{"nonce", 7}, {"iosClientId", kClientId}}},
      {"nonce null", {{"nonce", nullptr}, {"iosClientId", kClientId}}},
      {"client missing", {{"nonce", "n"}}},
      {"client a number", {{"nonce", "n"}, {"iosClientId", 123}}},
      {"client empty", GoogleSignIn::options("n", "")},
      {"client of another kind", GoogleSignIn::options("n", "123-abc.example.com")},
      {"suffix in other case", GoogleSignIn::options("n", "123-abc.APPS.googleusercontent.com")},
      {"trailing dot", GoogleSignIn::options("n", kClientId + ".")},
      {"trailing space", GoogleSignIn::options("n", kClientId + " ")},
  };
  for (const auto& [name, options] : rows) {
    auto call = app.google(name, options);
    expectRejected(GoogleSignIn::answer(name), "invalid", name);  // before any hop
  }
  // The answers were checked before the loop ran; running it now shows that no rejected call left
  // work behind that opens a sheet later.
  app.runUntilIdle();
  EXPECT_TRUE(ASWebAuthenticationSessionControl::sessionsOnScreen().empty());
  // A nonce of spaces is not empty.
  EXPECT_TRUE(app.startFlow("spaces", GoogleSignIn::options("   ")));
}

// The identifier is split at its dots, empty parts are dropped and the rest is joined in reverse.
// "..x...apps.googleusercontent.com" leaves x, apps, googleusercontent and com, which gives
// "com.googleusercontent.apps.x". The last row shows that nothing is required in front of the
// suffix.
TEST(GoogleSignIn, CallbackSchemeIsTheClientIdentifiersPartsReversed) {
  GoogleSignIn app;
  const std::pair<std::string, std::string> rows[] = {
      {kClientId, kScheme},
      {"a.b.c.apps.googleusercontent.com", "com.googleusercontent.apps.c.b.a"},
      {"a..b.apps.googleusercontent.com", "com.googleusercontent.apps.b.a"},  // a doubled dot leaves no empty part
      {"..x...apps.googleusercontent.com", "com.googleusercontent.apps.x"},
      {".apps.googleusercontent.com", "com.googleusercontent.apps"},
  };
  for (const auto& [clientId, scheme] : rows) {
    auto session = app.startFlow(clientId, GoogleSignIn::options("n", clientId));
    ASSERT_TRUE(session) << clientId;
    EXPECT_EQ(ASWebAuthenticationSessionControl::callbackURLScheme(*session), scheme);
    EXPECT_EQ(itemValue(GoogleSignIn::authorizationItems(*session), "redirect_uri"), scheme + ":/oauth2redirect");
    // Ends this row's sheet so that startFlow cannot hand it to the next row as the newest one.
    ASWebAuthenticationSessionControl::cancel(*session);
    app.runUntilIdle();
  }
}

TEST(GoogleSignIn, AuthorizationURLCarriesTheNineItemsInOrderWithTheNonceUnhashed) {
  GoogleSignIn app;
  // Holds the characters that separate parts of a URL. If one went in unescaped, the nonce would
  // split into further items or be cut off at the "#".
  const std::string hostile = "a&b=c+d#e";
  auto session = app.startFlow("g", GoogleSignIn::options(hostile));
  ASSERT_TRUE(session);
  const NSURL& url = ASWebAuthenticationSessionControl::URL(*session);
  auto components = NSURLComponents::componentsWithURLResolvingAgainstBaseURL(url, false);
  ASSERT_TRUE(components);
  EXPECT_EQ(components->scheme(), "https");
  EXPECT_EQ(components->host(), "accounts.google.com");
  EXPECT_EQ(components->path(), "/o/oauth2/v2/auth");

  // These items are decoded, so they show the values the provider would read; the raw query
  // further down shows how they were written.
  const auto items = *components->queryItems();
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                                             "code_challenge_method", "state", "nonce", "prompt"}));
  EXPECT_EQ(items[0].value, kClientId);
  EXPECT_EQ(items[1].value, kScheme + ":/oauth2redirect");
  EXPECT_EQ(items[2].value, "code");
  EXPECT_EQ(items[3].value, "openid email");
  EXPECT_EQ(items[5].value, "S256");
  EXPECT_EQ(items[7].value, hostile);  // unhashed, and kept inside its own item
  EXPECT_EQ(items[8].value, "select_account");

  const std::string& query = *components->percentEncodedQuery();
  // The colon and slash of the redirect address stay as they are, since both are allowed inside a
  // query.
  EXPECT_NE(query.find("&redirect_uri=" + kScheme + ":/oauth2redirect&"), std::string::npos);
  EXPECT_NE(query.find("&scope=openid%20email&"), std::string::npos);
  // Traced by character: & becomes %26, = becomes %3D, + becomes %2B and # becomes %23. The plus
  // sign matters because a server that decodes form style would read a bare one as a space.
  EXPECT_NE(query.find("&nonce=a%26b%3Dc%2Bd%23e&"), std::string::npos);

  // The challenge and state have the PKCE shape; the sheet may use the browser's cookies.
  EXPECT_EQ(items[4].value->size(), 43u);
  EXPECT_TRUE(urlSafeAlphabet(*items[4].value));
  EXPECT_EQ(items[6].value->size(), 32u);
  EXPECT_TRUE(urlSafeAlphabet(*items[6].value));
  EXPECT_FALSE(session->prefersEphemeralWebBrowserSession());
  // Anchored on the window of the bridge's web view.
  EXPECT_EQ(ASWebAuthenticationSessionControl::anchor(*session), windowOf(app.scene));
}

// Ties the two halves of a flow together: the code from the callback goes out with the secret
// whose hash was in the authorization URL.
TEST(GoogleSignIn, TokenRequestPostsTheCodeWithTheVerifierOfTheChallenge) {
  GoogleSignIn app;
  GoogleSignIn::answerTokenRequests();
  auto session = app.startFlow("g");
  const auto authorization = GoogleSignIn::authorizationItems(*session);
  const std::string state = *itemValue(authorization, "state");
  // The code arrives escaped and means "4/0A+b&c=d". It has to be decoded once and escaped again
  // for the form body; escaping it twice would send %252B. The extra scope item must not disturb
  // the reading.
  app.finish(*session, kScheme + ":/oauth2redirect?state=" + state + "&code=4/0A%2Bb%26c%3Dd&scope=email%20openid");

  const auto sent = GoogleSignIn::tokenRequests();
  ASSERT_EQ(sent.size(), 1u);
  const NSURLRequest& request = sent[0];
  EXPECT_EQ(request.URL().absoluteString(), "https://oauth2.googleapis.com/token");
  EXPECT_EQ(request.HTTPMethod(), "POST");
  // Compares the whole map, so an additional header would fail as well.
  EXPECT_EQ(request.allHTTPHeaderFields(), (HTTPHeaderFields{{"Content-Type", "application/x-www-form-urlencoded"}}));
  EXPECT_EQ(request.timeoutInterval(), 60);
  EXPECT_EQ(request.cachePolicy(), NSURLRequestCachePolicy::UseProtocolCachePolicy);

  const std::string body = bodyOf(request);
  const auto items = formItems(body);
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"code", "client_id", "redirect_uri", "grant_type", "code_verifier"}));
  // rfind with position 0 asks whether the body begins with this text. The verifier is random, so
  // the comparison stops at its name and the value is checked below.
  EXPECT_EQ(body.rfind("code=4/0A%2Bb%26c%3Dd&client_id=" + kClientId + "&redirect_uri=" + kScheme +
                           ":/oauth2redirect&grant_type=authorization_code&code_verifier=",
                       0),
            0u);
  const std::string verifier = *itemValue(items, "code_verifier");
  EXPECT_EQ(verifier.size(), 64u);
  EXPECT_TRUE(urlSafeAlphabet(verifier));
  // The verifier sent here must hash to the challenge sent earlier; a newly drawn one would have
  // the right shape and still be refused by the provider.
  EXPECT_EQ(VostraneSignInPlugin::codeChallenge(verifier), itemValue(authorization, "code_challenge"));
  // The app has no client secret to send; the verifier is what proves that the request comes from
  // the same flow.
  EXPECT_EQ(body.find("client_secret"), std::string::npos);

  expectResolved(GoogleSignIn::answer("g"), json{{"idToken", "token-for-4/0A+b&c=d"}});
}

// Sets the order of the checks. A matching state with a code wins even when an error is present;
// otherwise a first error of exactly "access_denied" means cancelled, and whatever remains is a
// provider error. So "?error=access_denied&state=other&code=c1" is cancelled, while the same URL
// without the error is a provider error. Where a name is repeated, its first item counts.
TEST(GoogleSignIn, TheCallbackURLDecides) {
  struct Row {
    const char* name;
    std::string query;  // "{state}" stands for the flow's state; none for a callback URL without a query
    const char* answer;  // a reject code, or "token" when the code goes to the token endpoint
    const char* code = "";
  };
  const std::vector<Row> rows = {
      {"state and code", "?state={state}&code=c1", "token", "c1"},
      {"code first", "?code=c1&state={state}", "token", "c1"},
      {"empty code value", "?state={state}&code=", "token", ""},
      {"first code wins", "?state={state}&code=c1&code=c2", "token", "c1"},
      {"denied but state and code", "?state={state}&code=c1&error=access_denied", "token", "c1"},
      {"state differs", "?state=other&code=c1", "provider_error"},
      {"first state wins", "?state=other&state={state}&code=c1", "provider_error"},
      {"state without value", "?state&code=c1", "provider_error"},
      {"no state", "?code=c1", "provider_error"},
      {"no code", "?state={state}", "provider_error"},
      {"code without value", "?state={state}&code", "provider_error"},
      {"access_denied alone", "?error=access_denied", "cancelled"},
      {"access_denied with state", "?error=access_denied&state={state}", "cancelled"},
      {"access_denied, wrong state and a code", "?error=access_denied&state=other&code=c1", "cancelled"},
      {"first error wins", "?error=server_error&error=access_denied", "provider_error"},
      {"another error", "?error=server_error&state={state}", "provider_error"},
      {"error without value", "?error&state={state}", "provider_error"},
      {"denied in other case", "?error=ACCESS_DENIED", "provider_error"},
      {"no query", "", "provider_error"},
      {"empty query", "?", "provider_error"},
      {"does not parse", "?state={state}&code=%zz&error=access_denied", "provider_error"},
  };
  for (const auto& row : rows) {
    // A new app for each row, because the rows reuse the id "g" and count the requests sent.
    GoogleSignIn app;
    GoogleSignIn::answerTokenRequests();
    auto session = app.startFlow("g");
    ASSERT_TRUE(session) << row.name;
    std::string query = row.query;
    // The state is random for each flow and can be filled in only once the sheet exists. 7 is the
    // length of "{state}", and no row holds it twice.
    if (auto at = query.find("{state}"); at != std::string::npos) query.replace(at, 7, GoogleSignIn::stateOf(*session));
    app.finish(*session, kScheme + ":/oauth2redirect" + query);
    const auto sent = GoogleSignIn::tokenRequests();
    // The conversion to std::string compares the text; two const char pointers would be compared
    // by address.
    if (std::string(row.answer) == "token") {
      ASSERT_EQ(sent.size(), 1u) << row.name;
      EXPECT_EQ(itemValue(formItems(bodyOf(sent[0])), "code"), row.code) << row.name;
      expectResolved(GoogleSignIn::answer("g"), json{{"idToken", std::string("token-for-") + row.code}}, row.name);
    } else {
      // A refused callback must end the flow before the code is sent anywhere.
      EXPECT_TRUE(sent.empty()) << row.name;
      expectRejected(GoogleSignIn::answer("g"), row.answer, row.name);
    }
  }
}

// Domain and code must both match for a cancellation. The rows vary one at a time: other codes in
// the session's domain, then code 1 in another domain.
TEST(GoogleSignIn, OnlyTheSessionsCanceledLoginIsCancelled) {
  const std::vector<std::pair<ErrorPtr, const char*>> rows = {
      {makeError(ASWebAuthenticationSessionErrorDomain, ASWebAuthenticationSessionErrorCodeCanceledLogin, "canceled"), "cancelled"},
      {makeError(ASWebAuthenticationSessionErrorDomain, 2, "no presentation context"), "provider_error"},
      {makeError(ASWebAuthenticationSessionErrorDomain, 3, "invalid presentation context"), "provider_error"},
      {makeError(NSURLErrorDomain, 1, "code 1 of another domain"), "provider_error"},
      {makeError(NSURLErrorDomain, NSURLErrorTimedOut, "timed out"), "provider_error"},
  };
  for (const auto& [error, code] : rows) {
    GoogleSignIn app;
    auto session = app.startFlow("g");
    ASSERT_TRUE(ASWebAuthenticationSessionControl::finishWithError(*session, error));
    app.runUntilIdle();
    expectRejected(GoogleSignIn::answer("g"), code, error->localizedDescription);
    // A sheet that ended with an error has no code, so nothing may go to the token endpoint.
    EXPECT_TRUE(GoogleSignIn::tokenRequests().empty());
  }
}

// The body alone decides: a 400 reply with a string id_token resolves, and a 200 reply without one
// is a provider error. The body must parse as a whole, so valid JSON with text after it counts as
// no JSON.
TEST(GoogleSignIn, OnlyAStringIDTokenInAJSONObjectResolvesWhateverTheStatus) {
  struct Row {
    const char* name;
    std::optional<URLReply> reply;  // none: the load fails with no data
    std::optional<json> resolved;
  };
  // Sends no headers, so the rows that resolve also show that the reply's content type is not
  // required.
  const auto reply = [](long status, const std::string& body) { return URLReply::answer(status, {}, body); };
  const std::vector<Row> rows = {
      {"200 with a token", reply(200, R"({"id_token":"t1","access_token":"a"})"), json{{"idToken", "t1"}}},
      {"400 with a token", reply(400, R"({"id_token":"t2"})"), json{{"idToken", "t2"}}},
      {"400 JSON error", reply(400, R"({"error":"invalid_grant","error_description":"Bad Request"})"), std::nullopt},
      {"not JSON", reply(200, "<html>oops</html>"), std::nullopt},
      {"JSON with trailing text", reply(200, R"({"id_token":"t"} x)"), std::nullopt},
      {"an array", reply(200, R"(["id_token","t"])"), std::nullopt},
      {"a string", reply(200, R"("t")"), std::nullopt},
      {"an empty object", reply(200, "{}"), std::nullopt},
      {"id_token a number", reply(200, R"({"id_token":12})"), std::nullopt},
      {"id_token null", reply(200, R"({"id_token":null})"), std::nullopt},
      {"empty body", reply(200, ""), std::nullopt},
      {"not UTF-8", reply(200, "{\"id_token\":\"\xFF\"}"), std::nullopt},
      {"no data", std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    GoogleSignIn app;
    const auto answerWith = row.reply ? *row.reply : URLReply::failure(NSURLErrorNetworkConnectionLost, "lost");
    // Captures the reply by value, so the interceptor does not depend on a local variable of the
    // loop.
    NSURLSessionControl::setInterceptorForTesting([answerWith](const NSURLRequest&) { return std::optional<URLReply>(answerWith); });
    auto session = app.startFlow("g");
    app.finish(*session, kScheme + ":/oauth2redirect?state=" + GoogleSignIn::stateOf(*session) + "&code=c");
    if (row.resolved)
      expectResolved(GoogleSignIn::answer("g"), *row.resolved, row.name);
    else
      expectRejected(GoogleSignIn::answer("g"), "provider_error", row.name);
  }
}

// The thread is observed from inside the answer, since the call log shows what was answered and
// not where.
TEST(GoogleSignIn, TheTokenReplyIsAnsweredOnTheURLSessionsQueue) {
  GoogleSignIn app;
  GoogleSignIn::answerTokenRequests();
  // A responder of the test's own sees the thread the answer comes from.
  struct ThreadResponder : CallResponder {
    // The answer is written on another thread than the one that reads it, so both sides take this
    // lock.
    std::mutex mutex;
    // Empty until an answer comes. The check for false at the end therefore fails for a missing
    // answer as well as for one from the main thread.
    std::optional<bool> onMain;
    void answered(const std::string&, const CallAnswer&) override {
      std::lock_guard lock(mutex);
      onMain = PlatformContext::current().mainRunLoop().isMainThread();
    }
    void answeredTwice(const std::string&) override {}
  };
  auto responder = std::make_shared<ThreadResponder>();
  // The call is built by hand to give it this responder; calls from makeCall are read back through
  // the call log.
  app.plugin->google(std::make_shared<PluginCall>("g", "google", GoogleSignIn::options(), responder));
  app.runUntilIdle();
  auto session = ASWebAuthenticationSessionControl::sessionsOnScreen().at(0);
  app.finish(*session, kScheme + ":/oauth2redirect?state=" + GoogleSignIn::stateOf(*session) + "&code=c");
  std::lock_guard lock(responder->mutex);
  EXPECT_EQ(responder->onMain, false);
}

TEST(GoogleSignIn, AFailingRandomSourceOrARefusedSheetIsAProviderError) {
  GoogleSignIn app;
  SecRandomControl::setFailure(-1);
  app.google("random");
  // Checked before the loop runs: without random values no URL can be built, so the call is
  // answered at once.
  expectRejected(GoogleSignIn::answer("random"), "provider_error");
  // Restores the random source, which the flows below need for their state and verifier.
  SecRandomControl::setFailure(std::nullopt);
  app.runUntilIdle();
  EXPECT_TRUE(ASWebAuthenticationSessionControl::sessionsOnScreen().empty());

  // A refused start leaves an earlier sheet alone: it still answers its own call.
  auto earlier = app.startFlow("earlier");
  ASWebAuthenticationSessionControl::setRefusesToStart(true);
  app.google("refused");
  app.runUntilIdle();
  expectRejected(GoogleSignIn::answer("refused"), "provider_error");
  // Compares pointers, so it must be the very same session that is still up, not merely one sheet.
  EXPECT_EQ(ASWebAuthenticationSessionControl::sessionsOnScreen(), std::vector{earlier});
  ASWebAuthenticationSessionControl::setRefusesToStart(false);
  ASWebAuthenticationSessionControl::cancel(*earlier);
  app.runUntilIdle();
  expectRejected(GoogleSignIn::answer("earlier"), "cancelled");
}

// Each flow has to keep its own state, verifier, sheet and call. If the plugin kept these in a
// single place, the second start would overwrite the first.
TEST(GoogleSignIn, FlowsAtOnceEachAnswerTheirOwnCall) {
  GoogleSignIn app;
  GoogleSignIn::answerTokenRequests();
  auto first = app.startFlow("first", GoogleSignIn::options("n1"));
  auto second = app.startFlow("second", GoogleSignIn::options("n2"));
  ASSERT_TRUE(first && second && first != second);
  EXPECT_NE(GoogleSignIn::stateOf(*first), GoogleSignIn::stateOf(*second));
  first.reset();  // only the flow itself keeps the older sheet now
  second.reset();
  app.runUntilIdle();
  auto sessions = ASWebAuthenticationSessionControl::sessionsOnScreen();
  // The list is ordered oldest first, so index 0 is the first flow and index 1 the second.
  ASSERT_EQ(sessions.size(), 2u);

  // The second ends first; a state of the other flow is refused.
  app.finish(*sessions[1], kScheme + ":/oauth2redirect?state=" + GoogleSignIn::stateOf(*sessions[0]) + "&code=c2");
  expectRejected(GoogleSignIn::answer("second"), "provider_error");
  // The refusal must end the second flow alone; the first is still open and completes next.
  EXPECT_FALSE(GoogleSignIn::answer("first"));
  app.finish(*sessions[0], kScheme + ":/oauth2redirect?state=" + GoogleSignIn::stateOf(*sessions[0]) + "&code=c1");
  expectResolved(GoogleSignIn::answer("first"), json{{"idToken", "token-for-c1"}});

  // A third flow after both works as the first did.
  auto third = app.startFlow("third");
  app.finish(*third, kScheme + ":/oauth2redirect?state=" + GoogleSignIn::stateOf(*third) + "&code=c3");
  expectResolved(GoogleSignIn::answer("third"), json{{"idToken", "token-for-c3"}});
}

// A flow must own what it needs to finish, because the plugin can go away while its sheet is up.
// One flow ends by cancelling and one by a full token exchange, to cover both ways out.
TEST(GoogleSignIn, APluginReleasedBeforeTheSheetEndsStillAnswers) {
  GoogleSignIn app;
  GoogleSignIn::answerTokenRequests();
  auto cancelled = app.startFlow("cancelled");
  auto signedIn = app.startFlow("signedIn");
  // Both known owners are dropped below, the bridge and this fixture. That the weak pointer has
  // then expired proves the open flows do not keep the plugin alive.
  std::weak_ptr<VostraneSignInPlugin> weak = app.plugin;
  bridgeControllerOf(app.scene)->bridge()->removePlugin("VostraneSignIn");
  app.plugin.reset();
  ASSERT_TRUE(weak.expired());

  ASWebAuthenticationSessionControl::cancel(*cancelled);
  app.runUntilIdle();
  expectRejected(GoogleSignIn::answer("cancelled"), "cancelled");
  app.finish(*signedIn, kScheme + ":/oauth2redirect?state=" + GoogleSignIn::stateOf(*signedIn) + "&code=c");
  expectResolved(GoogleSignIn::answer("signedIn"), json{{"idToken", "token-for-c"}});
}

TEST(GoogleSignIn, RoundTripOverHTTPSAgainstTheLocalServer) {
  // Created before the app, so it is destroyed after it and outlasts the app's connections.
  auto server = startLocalOAuthServer();
  GoogleSignIn app;
  server->serveGoogleHosts(true);
  // From the runtime's calling thread, as the page calls.
  RuntimeControl::dispatch(bridgeControllerOf(app.scene)->bridge(), "VostraneSignIn", "google", "g", GoogleSignIn::options("page-nonce"));
  app.runUntilIdle();
  auto session = ASWebAuthenticationSessionControl::sessionsOnScreen().at(0);
  // Stands in for the user: the sheet's URL is really loaded, and the server's redirect ends the
  // session with the callback.
  ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*session));
  app.runUntilIdle();

  const auto answer = GoogleSignIn::answer("g");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->kind, CallAnswer::Kind::Resolved) << answer->message;
  const std::string token = (*answer->data)["idToken"].get<std::string>();
  // The test server's token is header.claims. with the claims in URL-safe base64.
  const auto firstDot = token.find('.');
  const auto secondDot = token.find('.', firstDot + 1);
  // Covers a token without dots too. If the first search finds nothing, npos + 1 wraps to 0, and
  // the second search then finds nothing either.
  ASSERT_NE(secondDot, std::string::npos);
  std::string claims = token.substr(firstDot + 1, secondDot - firstDot - 1);
  // EVP_DecodeBlock reads the standard alphabet in groups of four characters, so the two URL-safe
  // characters are mapped back and the padding is restored.
  std::replace(claims.begin(), claims.end(), '-', '+');
  std::replace(claims.begin(), claims.end(), '_', '/');
  while (claims.size() % 4) claims += '=';
  std::string decoded(claims.size(), '\0');
  // The buffer starts at the length of the encoded text, which is more than the decoded bytes
  // need: 4 characters become 3 bytes.
  decoded.resize(EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()), reinterpret_cast<const unsigned char*>(claims.data()),
                                 static_cast<int>(claims.size())));
  // EVP_DecodeBlock counts padding as zero bytes, so up to two of them can follow the JSON.
  // Cutting after the last brace removes them before parsing.
  const json parsed = json::parse(decoded.substr(0, decoded.rfind('}') + 1));
  // The nonce has travelled from the page's options through the browser step and the token
  // exchange into the token, so a value lost or altered on the way would show here.
  EXPECT_EQ(parsed["nonce"], "page-nonce");
  EXPECT_EQ(parsed["aud"], kClientId);

  // Nothing of the flow went to the log or to standard output; the sheet showed only its host.
  EXPECT_TRUE(app.context.recorder().values("log").empty());
  EXPECT_TRUE(app.context.recorder().values("stdout").empty());
  for (const auto& screen : app.context.recorder().values("screen"))
    if (screen.contains("sheet")) {
      // The sheet's URL carries the state and the nonce, so the recorded screen must show the host
      // alone.
      EXPECT_EQ(screen["host"], "accounts.google.com");
    }
}

TEST(GoogleSignIn, AnUntrustedTokenServerCertificateIsAProviderError) {
  auto server = startLocalOAuthServer();
  GoogleSignIn app;
  server->serveGoogleHosts(false);
  auto session = app.startFlow("g");
  app.finish(*session, kScheme + ":/oauth2redirect?state=" + GoogleSignIn::stateOf(*session) + "&code=c");
  // The request did go out, so the rejection below comes from the connection and not from the
  // callback check.
  ASSERT_EQ(GoogleSignIn::tokenRequests().size(), 1u);
  expectRejected(GoogleSignIn::answer("g"), "provider_error");
}

// The suffix is right, so the option check lets the identifier through, but its space ends up in
// the callback scheme, where a URL allows none. The flow must still end with an answer.
TEST(GoogleSignIn, AClientIdentifierThatMakesNoRedirectURLIsRefusedAndTheServerServesOn) {
  auto server = startLocalOAuthServer();
  GoogleSignIn app;
  server->serveGoogleHosts(true);
  auto bridge = bridgeControllerOf(app.scene)->bridge();
  RuntimeControl::dispatch(bridge, "VostraneSignIn", "google", "odd",
                           json{{"nonce", "n"}, {"iosClientId", "a b.apps.googleusercontent.com"}});
  app.runUntilIdle();
  ASWebAuthenticationSessionControl::followURLAsBrowser(*ASWebAuthenticationSessionControl::sessionsOnScreen().at(0));
  app.runUntilIdle();
  expectRejected(GoogleSignIn::answer("odd"), "provider_error");

  // Uses the same server and app again, to show that the failed flow has blocked neither of them.
  RuntimeControl::dispatch(bridge, "VostraneSignIn", "google", "next", GoogleSignIn::options("n"));
  app.runUntilIdle();
  // The result is asserted here and not for the odd identifier, because this browser step has to
  // reach a usable callback.
  ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*ASWebAuthenticationSessionControl::sessionsOnScreen().at(0)));
  app.runUntilIdle();
  const auto answer = GoogleSignIn::answer("next");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->kind, CallAnswer::Kind::Resolved) << answer->message;
}

TEST(GoogleSignIn, ATokenReplyPastTheBodyLimitIsAProviderErrorAtOnce) {
  // The server pads its token reply (still a valid reply with an ID token) or never ends it.
  struct Case {
    std::string tokenReply;
    bool resolves;
  };
  const Case cases[] = {
      {std::to_string(kURLReplyBodyLimit), true},
      {std::to_string(kURLReplyBodyLimit + 1), false},
      {"endless", false},
  };
  for (const auto& c : cases) {
    auto server = startLocalOAuthServer({"--token-reply", c.tokenReply});
    GoogleSignIn app;
    server->serveGoogleHosts(true);
    RuntimeControl::dispatch(bridgeControllerOf(app.scene)->bridge(), "VostraneSignIn", "google", "g", GoogleSignIn::options());
    app.runUntilIdle();
    ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*ASWebAuthenticationSessionControl::sessionsOnScreen().at(0)));
    app.runUntilIdle();
    const auto answer = GoogleSignIn::answer("g");
    if (c.resolves) {
      ASSERT_TRUE(answer) << c.tokenReply;
      EXPECT_EQ(answer->kind, CallAnswer::Kind::Resolved) << c.tokenReply << ": " << answer->message;
    } else {
      expectRejected(answer, "provider_error", c.tokenReply);
    }
  }
}

namespace {

// Starts a flow from the runtime's calling thread, as the page calls, and runs until its sheet is up.
std::shared_ptr<ASWebAuthenticationSession> startFlowFromThePage(GoogleSignIn& app, const std::string& id, const std::string& nonce) {
  RuntimeControl::dispatch(bridgeControllerOf(app.scene)->bridge(), "VostraneSignIn", "google", id, GoogleSignIn::options(nonce));
  app.runUntilIdle();
  auto sessions = ASWebAuthenticationSessionControl::sessionsOnScreen();
  return sessions.empty() ? nullptr : sessions.back();
}

// The nonce in the ID token the call resolved with, or why there is none.
std::string nonceSignedIn(const std::string& id) {
  const auto answer = GoogleSignIn::answer(id);
  if (!answer) return "<no answer>";
  if (answer->kind != CallAnswer::Kind::Resolved) return "<rejected " + answer->message + ">";
  const json claims = localOAuthServerClaims((*answer->data)["idToken"].get<std::string>());
  if (!claims.is_object() || !claims["nonce"].is_string()) return "<no nonce in the token>";
  return claims["nonce"].get<std::string>();
}

}  // namespace

TEST(GoogleSignIn, EveryNonceComesBackIntactInTheLocalServersIDToken) {
  // Characters a query keeps as they are ("/", "?", ":", "@"), those the app must escape in it ("&",
  // "=", "+", "#", "%", spaces), text that looks escaped already, UTF-8, controls, and a long one.
  const std::string nonces[] = {
      "a/?", "?", "x?y=1&z=2#f", "n&x=1+2#f é/?", "%41%", "a=b",
      "??", "/", "a?b?c/d?", "?state=forged&code=4/x", "&", "=", "+", " ", "#", "%", "%zz", "%%41", "%2F%3F",
      "a b+c", "a=b=c&d", ";,:@!$'()*", "[]{}|\\^`\"<>", "é", "ünïcødé ✓ 🔑", "tab\tand\nnew line", std::string("a\0b", 3),
      "   ", std::string(2000, '?'),
  };
  auto server = startLocalOAuthServer();
  GoogleSignIn app;
  server->serveGoogleHosts(true);
  int n = 0;
  for (const auto& nonce : nonces) {
    const std::string id = "g" + std::to_string(++n);
    auto session = startFlowFromThePage(app, id, nonce);
    ASSERT_TRUE(session) << nonce;
    ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*session));
    app.runUntilIdle();
    EXPECT_EQ(nonceSignedIn(id), nonce);
  }
}

TEST(GoogleSignIn, FlowsSideBySideAgainstTheLocalServerEachGetTheirOwnNonce) {
  // Both sheets are up before either loads; both loads then run at once.
  const std::pair<std::string, std::string> pairs[] = {{"a/?", "plain"}, {"plain", "x?y=1&z=2#f"}, {"?", "n&x=1+2#f é/?"}};
  auto server = startLocalOAuthServer();
  GoogleSignIn app;
  server->serveGoogleHosts(true);
  int n = 0;
  for (const auto& [firstNonce, secondNonce] : pairs) {
    const std::string first = "first" + std::to_string(++n);
    const std::string second = "second" + std::to_string(n);
    auto firstSession = startFlowFromThePage(app, first, firstNonce);
    auto secondSession = startFlowFromThePage(app, second, secondNonce);
    ASSERT_TRUE(firstSession && secondSession && firstSession != secondSession);
    ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*secondSession));
    ASSERT_TRUE(ASWebAuthenticationSessionControl::followURLAsBrowser(*firstSession));
    app.runUntilIdle();
    EXPECT_EQ(nonceSignedIn(first), firstNonce);
    EXPECT_EQ(nonceSignedIn(second), secondNonce);
  }
}
