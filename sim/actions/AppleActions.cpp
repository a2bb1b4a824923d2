// apple.*: the user's or the system's answer in the Sign in with Apple sheet.
#include "platform/authservices/ASAuthorizationAppleIDCredential.h"
#include "platform/authservices/ASAuthorizationError.h"
#include "platform/authservices/ASPasswordCredential.h"
#include "platform/authservices/AuthorizationControl.h"
#include "sim/ActionTable.h"
#include "sim/Device.h"

namespace {

const char* const kRequestField = "request (integer, optional: the request's number; the oldest pending one by default)";

// An absent field gives an empty optional, which is passed on as it is and stands for the oldest
// pending request. Numbers start at 1, so 0 and negative values are refused before the cast to
// unsigned, where -1 would become a huge number.
std::optional<std::uint64_t> requestOf(const json& line) {
  auto request = optionalInteger(line, "request");
  if (!request) return std::nullopt;
  if (*request < 1) throw ScenarioError("field \"request\" must be 1 or more");
  return static_cast<std::uint64_t>(*request);
}

// The token or the code of a credential, given as text (field) or as raw bytes (field + "Bytes": an
// array of 0..255).
std::optional<Data> bytesOf(const json& line, const std::string& field) {
  // For "identityToken" the second field is "identityTokenBytes". The byte form lets a scenario
  // send what a JSON string cannot hold: [255, 65] is not valid UTF-8 but passes here as two
  // bytes.
  const std::string bytesField = field + "Bytes";
  auto text = optionalString(line, field);
  // With neither form given the result is empty, which is not the same as a token of no bytes: an
  // empty array gives a present value of length 0.
  if (!line.contains(bytesField)) return text ? std::optional<Data>(dataFromString(*text)) : std::nullopt;
  // Refused because neither form has a reason to win over the other.
  if (text) throw ScenarioError("give \"" + field + "\" or \"" + bytesField + "\", not both");
  const json& values = line[bytesField];
  if (!values.is_array()) throw ScenarioError("field \"" + bytesField + "\" must be an array of byte values");
  Data bytes;
  for (const auto& v : values) {
    // The type is tested first, so the conversions after it run on integers only and an entry such
    // as "a" gives this message and not a JSON type error. 255 passes; 256, -1 and 1.0 do not.
    if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 255)
      throw ScenarioError("field \"" + bytesField + "\" must hold integers from 0 to 255");
    bytes.push_back(static_cast<std::uint8_t>(v.get<std::int64_t>()));
  }
  return bytes;
}

// Turns an unanswered call into an error that fits the line: it names the number if the line gave
// one, and otherwise says that nothing is pending.
void expectAnswered(bool answered, std::optional<std::uint64_t> request) {
  if (answered) return;
  if (request) throw ScenarioError("no Apple request number " + std::to_string(*request) + " is pending");
  throw ScenarioError("no Apple request is pending");
}

}  // namespace

void addAppleActions(ActionTable& table) {
  table.add({"apple.complete",
             std::string("identityToken or identityTokenBytes, authorizationCode or authorizationCodeBytes (string, or array of "
                         "byte values; each optional), ") +
                 kRequestField,
             "the user signs in: the request gets an Apple ID credential with the token and code given (absent when left out)",
             [](Device&, const json& line) {
               auto request = requestOf(line);
               auto credential = std::make_shared<ASAuthorizationAppleIDCredential>(bytesOf(line, "identityToken"),
                                                                                    bytesOf(line, "authorizationCode"));
               expectAnswered(AuthorizationControl::completeWithCredential(credential, request), request);
             }});
  table.add({"apple.completeWithPassword", std::string("user (string, optional), ") + kRequestField,
             "the user picks a saved password instead: the request gets a password credential",
             [](Device&, const json& line) {
               auto request = requestOf(line);
               auto credential = std::make_shared<ASPasswordCredential>(optionalString(line, "user").value_or("user@example.com"), "password");
               expectAnswered(AuthorizationControl::completeWithCredential(credential, request), request);
             }});
  table.add({"apple.fail",
             std::string("code (integer: 1000 unknown, 1001 canceled, 1002 invalid response, 1003 not handled, 1004 failed, or any "
                         "other), domain (string, optional, default the authorization error domain \"") +
                 ASAuthorizationErrorDomain + "\"), message (string, optional), " + kRequestField,
             "the request ends with an error of that domain and code (1001 of the authorization domain: the user closed the sheet)",
             [](Device&, const json& line) {
               auto request = requestOf(line);
               const long code = static_cast<long>(requiredInteger(line, "code"));
               const auto domain = optionalString(line, "domain");
               const auto message = optionalString(line, "message");
               if (!domain && !message) {
                 expectAnswered(AuthorizationControl::completeWithError(code, request), request);
                 return;
               }
               auto error = makeError(domain.value_or(ASAuthorizationErrorDomain), code,
                                      message.value_or("The operation couldn't be completed."));
               expectAnswered(AuthorizationControl::completeWithError(std::move(error), request), request);
             }});
}
