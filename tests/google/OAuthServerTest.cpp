// The local OAuth server's own checks, with requests written out by hand (no URL code of the app
// builds or reads them): the authorization endpoint's parameters, the token endpoint's code, client,
// redirect URI and PKCE verifier (RFC 7636, Appendix B), single-use codes, wrong methods and paths.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "platform/PlatformContext.h"
#include "platform/foundation/NSMutableURLRequest.h"
#include "platform/foundation/NSURLSessionControl.h"
#include "tests/google/LocalOAuthServer.h"

namespace {

const std::string kAuthorize = "https://accounts.google.com/o/oauth2/v2/auth";
const std::string kToken = "https://oauth2.googleapis.com/token";
const std::string kClient = "client_id=123-abc.apps.googleusercontent.com";
const std::string kRedirect = "redirect_uri=com.googleusercontent.apps.123-abc:/oauth2redirect";
const std::string kChallenge = "code_challenge=E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM";
const std::string kVerifier = "code_verifier=dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
const std::string kRest = "response_type=code&scope=openid%20email&code_challenge_method=S256";

URLReply send(const std::string& method, const std::string& url, const std::string& body = "") {
  NSMutableURLRequest request(*NSURL::URLWithString(url));
  request.setHTTPMethod(method);
  if (method == "POST") {
    request.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
    request.setHTTPBody(dataFromString(body));
  }
  return NSURLSessionControl::loadWithoutFollowingRedirects(request);
}

std::string bodyOf(const URLReply& reply) { return std::string(reply.body.begin(), reply.body.end()); }

std::optional<std::string> header(const URLReply& reply, const std::string& name) {
  for (const auto& [headerName, value] : reply.headers)
    if (headerName == name) return value;
  return std::nullopt;
}

// The code of a redirect back to the app, its "%2F" read as "/".
std::string codeOf(const std::string& location) {
  const auto start = location.find("code=");
  if (start == std::string::npos) return "";
  std::string code = location.substr(start + 5, location.find('&', start) - start - 5);
  for (auto at = code.find("%2F"); at != std::string::npos; at = code.find("%2F")) code.replace(at, 3, "/");
  return code;
}

// The error of a token reply, or "id_token" when it carries one.
std::string tokenOutcome(const URLReply& reply) {
  const json parsed = json::parse(bodyOf(reply), nullptr, false);
  if (parsed.is_object() && parsed.contains("id_token")) return "id_token";
  return parsed.is_object() && parsed.contains("error") ? parsed["error"].get<std::string>() : "<" + bodyOf(reply) + ">";
}

struct LocalServer : testing::Test {
  std::unique_ptr<OAuthServerProcess> server = startLocalOAuthServer();
  PlatformContext context;
  LocalServer() { server->serveGoogleHosts(true); }

  // A fresh code for the test client, its challenge and the state "s".
  std::string code() {
    const URLReply reply = send("GET", kAuthorize + "?" + kClient + "&" + kRedirect + "&" + kChallenge + "&" + kRest + "&state=s");
    EXPECT_EQ(reply.statusCode, 302);
    return codeOf(header(reply, "Location").value_or(""));
  }
};

}  // namespace

TEST_F(LocalServer, AuthorizationRedirectsBackWithTheStateAndACodeOnlyForAGoodRequest) {
  const URLReply good = send("GET", kAuthorize + "?" + kClient + "&" + kRedirect + "&" + kChallenge + "&" + kRest + "&state=a%2F%3F%26b");
  ASSERT_EQ(good.statusCode, 302);
  const std::string location = header(good, "Location").value_or("");
  EXPECT_EQ(location.rfind("com.googleusercontent.apps.123-abc:/oauth2redirect?state=a%2F%3F%26b&code=4%2F", 0), 0u) << location;
  EXPECT_NE(location.find("&scope=email%20openid"), std::string::npos) << location;

  struct Row {
    std::string query;
    std::string page;  // the error the page names
  };
  const Row rows[] = {
      {kRedirect + "&" + kChallenge + "&" + kRest, "invalid_client"},
      {"client_id=123-abc.example.com&" + kRedirect + "&" + kChallenge + "&" + kRest, "invalid_client"},
      {kClient + "&redirect_uri=com.googleusercontent.apps.123-abd:/oauth2redirect&" + kChallenge + "&" + kRest, "redirect_uri_mismatch"},
      {kClient + "&" + kChallenge + "&" + kRest, "redirect_uri_mismatch"},
      {kClient + "&" + kRedirect + "&" + kChallenge + "&response_type=code&scope=openid%20email&code_challenge_method=plain",
       "invalid_request"},
      {kClient + "&" + kRedirect + "&code_challenge=short&" + kRest, "invalid_request"},
      {kClient + "&" + kRedirect + "&" + kChallenge + "&response_type=token&scope=openid&code_challenge_method=S256", "invalid_request"},
      {kClient + "&" + kRedirect + "&" + kChallenge + "&response_type=code&scope=email&code_challenge_method=S256", "invalid_request"},
      {"client_id=a%20b.apps.googleusercontent.com&redirect_uri=com.googleusercontent.apps.a%20b:/oauth2redirect&" + kChallenge + "&" +
           kRest,
       "invalid_request"},
  };
  for (const auto& row : rows) {
    const URLReply reply = send("GET", kAuthorize + "?" + row.query);
    EXPECT_EQ(reply.statusCode, 400) << row.query;
    EXPECT_NE(bodyOf(reply).find("Error 400: " + row.page), std::string::npos) << row.query << ": " << bodyOf(reply);
  }
}

TEST_F(LocalServer, ATokenComesOnlyForTheCodesClientRedirectAndVerifierAndOnlyOnce) {
  struct Row {
    std::string form;  // "{code}" stands for a fresh code
    std::string outcome;
  };
  const Row rows[] = {
      {"code={code}&" + kClient + "&" + kRedirect + "&grant_type=authorization_code&" + kVerifier, "id_token"},
      {"grant_type=authorization_code&" + kVerifier + "&" + kRedirect + "&" + kClient + "&code={code}", "id_token"},
      {"code={code}&" + kClient + "&" + kRedirect + "&grant_type=refresh_token&" + kVerifier, "unsupported_grant_type"},
      {kClient + "&" + kRedirect + "&grant_type=authorization_code&" + kVerifier, "invalid_grant"},
      {"code=4/unknown&" + kClient + "&" + kRedirect + "&grant_type=authorization_code&" + kVerifier, "invalid_grant"},
      {"code={code}&client_id=9-z.apps.googleusercontent.com&" + kRedirect + "&grant_type=authorization_code&" + kVerifier,
       "invalid_client"},
      {"code={code}&" + kClient + "&redirect_uri=other:/x&grant_type=authorization_code&" + kVerifier, "invalid_grant"},
      {"code={code}&" + kClient + "&" + kRedirect + "&grant_type=authorization_code", "invalid_grant"},
      {"code={code}&" + kClient + "&" + kRedirect + "&grant_type=authorization_code&code_verifier=" + std::string(43, 'a'),
       "invalid_grant"},
  };
  for (const auto& row : rows) {
    std::string form = row.form;
    if (const auto at = form.find("{code}"); at != std::string::npos) form.replace(at, 6, code());
    EXPECT_EQ(tokenOutcome(send("POST", kToken, form)), row.outcome) << row.form;
  }

  // A code is good for one exchange, even one that failed.
  const std::string used = code();
  const std::string form = "code=" + used + "&" + kClient + "&" + kRedirect + "&grant_type=authorization_code&" + kVerifier;
  EXPECT_EQ(tokenOutcome(send("POST", kToken, form)), "id_token");
  EXPECT_EQ(tokenOutcome(send("POST", kToken, form)), "invalid_grant");
  const std::string failed = code();
  EXPECT_EQ(tokenOutcome(send("POST", kToken, "code=" + failed + "&" + kClient + "&" + kRedirect + "&grant_type=authorization_code")),
            "invalid_grant");
  EXPECT_EQ(tokenOutcome(send("POST", kToken, "code=" + failed + "&" + kClient + "&" + kRedirect + "&grant_type=authorization_code&" + kVerifier)),
            "invalid_grant");
}

TEST_F(LocalServer, OtherMethodsAndPathsAreRefused) {
  const std::tuple<std::string, std::string, long> rows[] = {
      {"POST", kAuthorize, 405},
      {"GET", kToken, 405},
      {"GET", "https://accounts.google.com/", 404},
      {"POST", "https://oauth2.googleapis.com/token/more", 404},
  };
  for (const auto& [method, url, status] : rows) EXPECT_EQ(send(method, url).statusCode, status) << method << " " << url;
}
