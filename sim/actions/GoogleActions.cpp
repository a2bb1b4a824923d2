// Device actions of the web-authentication session (web.*) and of the URL session (net.*).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/authservices/ASWebAuthenticationSessionControl.h"
#include "platform/crypto/SecRandomControl.h"
#include "platform/foundation/NSURLComponents.h"
#include "platform/foundation/NSURLSessionControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"
#include "sim/google/OAuthServerProcess.h"

namespace {

// The local OAuth server a scenario started; it stops with the device.
struct RunningOAuthServer {
  // Null until net.startOAuthServer has started a server. That action refuses to run while it is
  // set, and resets it when a start fails, so a later line can try again.
  std::unique_ptr<OAuthServerProcess> process;
};

// The session on screen that the line picks: "session" counts from the oldest, which is the default.
std::shared_ptr<ASWebAuthenticationSession> pickSession(const json& line) {
  const auto sessions = ASWebAuthenticationSessionControl::sessionsOnScreen();
  // This comes before the range check because with no sessions the size() - 1 in that check's
  // message would wrap around to a huge number.
  if (sessions.empty()) throw ScenarioError("no web-authentication session is on screen");
  const auto index = optionalInteger(line, "session").value_or(0);
  // The sign is tested before the cast, so the size is compared with a value that size_t can hold.
  // With two sessions on screen, 0 and 1 pass, while -1 and 2 give an error naming the range 0 to
  // 1.
  if (index < 0 || static_cast<std::size_t>(index) >= sessions.size())
    throw ScenarioError("field \"session\" must be between 0 and " + std::to_string(sessions.size() - 1));
  return sessions[static_cast<std::size_t>(index)];
}

// A host name or address as libcurl's connect-to entry takes it: not empty, and nothing that would
// shift the entry's fields (an empty host would match every host).
std::string hostField(const json& line, const std::string& field) {
  std::string host = requiredString(line, field);
  if (host.empty() || host.find_first_of(": \t\r\n") != std::string::npos)
    throw ScenarioError("field \"" + field + "\" must be a host name or IPv4 address, without \":\" or spaces");
  return host;
}

// The first value of the query item of the session's URL, if it has one.
std::optional<std::string> sessionQueryItem(const ASWebAuthenticationSession& session, const std::string& name) {
  const auto components = NSURLComponents::componentsWithURLResolvingAgainstBaseURL(ASWebAuthenticationSessionControl::URL(session), false);
  const auto items = components ? components->queryItems() : std::nullopt;
  if (!items) return std::nullopt;
  for (const auto& item : *items)
    if (item.name == name) return item.value;
  return std::nullopt;
}

// A callback URL built on the session itself: its redirect URI (else "scheme:/"), with the query
// items of the line's "query" object in their order (a null value gives an item without a value)
// and, when "withState" is true, the flow's own state last. The state never leaves the device.
NSURL callbackURLFor(const ASWebAuthenticationSession& session, const json& line) {
  const json& query = line["query"];
  if (!query.is_object()) throw ScenarioError("field \"query\" must be an object of strings (or nulls)");
  std::vector<NSURLQueryItem> items;
  for (const auto& [name, value] : query.items()) {
    if (!value.is_string() && !value.is_null()) throw ScenarioError("field \"query\" must be an object of strings (or nulls)");
    items.push_back(NSURLQueryItem{name, value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt});
  }
  if (optionalBool(line, "withState").value_or(false)) {
    const auto state = sessionQueryItem(session, "state");
    if (!state) throw ScenarioError("the session's URL carries no state");
    items.push_back(NSURLQueryItem{"state", *state});
  }
  const auto base = sessionQueryItem(session, "redirect_uri").value_or(ASWebAuthenticationSessionControl::callbackURLScheme(session) + ":/");
  auto components = NSURLComponents::componentsWithString(base);
  if (!components) throw ScenarioError("the session's redirect URI is not a URL");
  components->setQueryItems(items);
  const auto url = components->URL();
  if (!url) throw ScenarioError("no callback URL can be made of the session's redirect URI");
  return *url;
}

int portField(const json& line, const std::string& field) {
  const auto port = requiredInteger(line, field);
  // The range is checked on the wide integer, before the narrowing to int, so 65536 is an error
  // and not some other port. Port 0 is refused too.
  if (port < 1 || port > 65535) throw ScenarioError("field \"" + field + "\" must be a port from 1 to 65535");
  return static_cast<int>(port);
}

}  // namespace

void addGoogleActions(ActionTable& table) {
  table.add({"net.mapHost", "host (string), port (integer), address (string), toPort (integer)",
             "sends later connections to host:port to address:toPort; TLS still checks the certificate against host",
             [](Device&, const json& line) {
               NSURLSessionControl::mapHost(hostField(line, "host"), portField(line, "port"), hostField(line, "address"),
                                            portField(line, "toPort"));
             }});
  table.add({"net.trustCA", "file (string)", "trusts the CA certificates of a PEM file for later HTTPS loads, beside the system's",
             [](Device&, const json& line) {
               const std::string file = requiredString(line, "file");
               if (!NSURLSessionControl::trustCertificateAuthorityFile(file))
                 throw ScenarioError("no CA certificate could be read from \"" + file + "\"");
             }});
  table.add({"net.startOAuthServer",
             "trustCA (boolean, optional, default true), tokenReply (integer or \"endless\", optional), "
             "commonNameOnly (boolean, optional, default false)",
             "starts the local OAuth server (vostrane_oauth_server beside the app), sends accounts.google.com:443 and "
             "oauth2.googleapis.com:443 to it and trusts its fresh test CA (unless trustCA is false); tokenReply pads "
             "every token reply to at least that many bytes, or sends it as a body that never ends; commonNameOnly "
             "names the host accounts.google.com only in its certificate's common name",
             [](Device& device, const json& line) {
               auto& running = device.context().service<RunningOAuthServer>();
               if (running.process) throw ScenarioError("the OAuth server is running already");
               const bool trust = line.contains("trustCA") ? requiredBool(line, "trustCA") : true;
               std::vector<std::string> options;
               if (line.contains("tokenReply")) {
                 const json& reply = line.at("tokenReply");
                 if (reply != "endless" && !(reply.is_number_unsigned() || (reply.is_number_integer() && reply.get<std::int64_t>() >= 0)))
                   throw ScenarioError("field \"tokenReply\" must be a byte count or \"endless\"");
                 options = {"--token-reply", reply.is_string() ? reply.get<std::string>() : std::to_string(reply.get<std::uint64_t>())};
               }
               if (optionalBool(line, "commonNameOnly").value_or(false)) options.push_back("--common-name-only");
               try {
                 running.process = std::make_unique<OAuthServerProcess>(OAuthServerProcess::programBesideExecutable(), options);
                 running.process->serveGoogleHosts(trust);
               } catch (const std::runtime_error& e) {
                 running.process.reset();
                 throw ScenarioError(e.what());
               }
             }});
  table.add({"net.stopOAuthServer", "",
             "stops the local OAuth server; the host mappings stay (until a new server replaces them) and so does the trust "
             "in its CA",
             [](Device& device, const json&) {
               auto& running = device.context().service<RunningOAuthServer>();
               if (!running.process) throw ScenarioError("the OAuth server is not running");
               running.process.reset();
             }});
  table.add({"web.follow", "session (integer, optional)",
             "the system browser loads the session's URL over HTTPS, follows redirects until one to the callback scheme "
             "and ends the session with it (or with the error the loads end in)",
             [](Device&, const json& line) { ASWebAuthenticationSessionControl::followURLAsBrowser(*pickSession(line)); }});
  table.add({"web.finish",
             "url (string), or query (object of strings or nulls) with withState (boolean, optional); session (integer, optional)",
             "ends the session with a callback URL: the url given, or one made of the session's redirect URI with the query's items "
             "(a null gives an item without a value) and, with withState true, the flow's own state last (never shown)",
             [](Device&, const json& line) {
               if (line.contains("query")) {
                 if (line.contains("url")) throw ScenarioError("give \"url\" or \"query\", not both");
                 const auto session = pickSession(line);
                 ASWebAuthenticationSessionControl::finishWithCallbackURL(*session, callbackURLFor(*session, line));
                 return;
               }
               if (line.contains("withState")) throw ScenarioError("field \"withState\" goes with \"query\", not \"url\"");
               const std::string text = requiredString(line, "url");
               const auto url = NSURL::URLWithString(text);
               if (!url) throw ScenarioError("field \"url\" is not a URL");
               ASWebAuthenticationSessionControl::finishWithCallbackURL(*pickSession(line), *url);
             }});
  table.add({"web.cancel", "session (integer, optional)", "the user closes the sheet: the session ends with the canceled-login error (code 1)",
             [](Device&, const json& line) { ASWebAuthenticationSessionControl::cancel(*pickSession(line)); }});
  table.add({"web.fail", "domain (string), code (integer), message (string, optional), session (integer, optional)",
             "ends the session with an error of that domain and code",
             [](Device&, const json& line) {
               auto error = makeError(requiredString(line, "domain"), static_cast<long>(requiredInteger(line, "code")),
                                      optionalString(line, "message").value_or("The operation couldn't be completed."));
               ASWebAuthenticationSessionControl::finishWithError(*pickSession(line), std::move(error));
             }});
  table.add({"random.fail", "on (boolean), status (integer, optional, default -50)",
             "the secure random source fails with that status (on) or works again (off)",
             [](Device&, const json& line) {
               const bool on = requiredBool(line, "on");
               const auto status = optionalInteger(line, "status").value_or(-50);
               if (status == 0 || status < INT32_MIN || status > INT32_MAX)
                 throw ScenarioError("field \"status\" must be a non-zero 32-bit status");
               SecRandomControl::setFailure(on ? std::optional<OSStatus>(static_cast<OSStatus>(status)) : std::nullopt);
             }});
  table.add({"web.refuseStart", "refuse (boolean)", "the system refuses (true) or again accepts (false) to start web-authentication sessions",
             [](Device&, const json& line) { ASWebAuthenticationSessionControl::setRefusesToStart(requiredBool(line, "refuse")); }});
}
