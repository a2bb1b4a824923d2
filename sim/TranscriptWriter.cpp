#include "sim/TranscriptWriter.h"

#include <cmath>
#include <cstdio>

#include "sim/ShortNumber.h"

namespace {

// Values come from the app and the page: invalid UTF-8 in them is replaced, never thrown on.
std::string compact(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Strings as they are, everything else as compact JSON.
std::string text(const json& value) { return value.is_string() ? value.get<std::string>() : compact(value); }

// A length to two decimals at most, as a person reads it: 191.68, 18, 0.5.
std::string prettyNumber(const json& value) { return value.is_number_float() ? shortNumber(value.get<double>()) : compact(value); }

// A frame as "x,y wxh".
std::string prettyFrame(const json& frame) {
  if (!frame.is_object()) return compact(frame);
  return prettyNumber(frame.value("x", json())) + "," + prettyNumber(frame.value("y", json())) + " " + prettyNumber(frame.value("width", json())) +
         "x" + prettyNumber(frame.value("height", json()));
}

// A native ad view's description: the view on the first line, then one line per subview, indented
// under the value column.
void prettySubviews(std::string& out, const json& subviews, const std::string& indent) {
  for (const auto& view : subviews) {
    std::string line = "\n" + indent + text(view.value("kind", json(""))) + (view.contains("asset") ? " " + text(view["asset"]) : "");
    line += "  " + prettyFrame(view.value("frame", json()));
    if (view.contains("text")) line += "  " + compact(view["text"]);
    if (view.contains("image")) line += "  image " + compact(view["image"]);
    if (view.contains("video")) line += std::string("  ") + (view["video"] == true ? "video" : "no video");
    if (view.contains("fontSize")) line += "  " + prettyNumber(view["fontSize"]) + "pt" + (view.value("bold", false) ? " bold" : "");
    if (view.contains("textColor")) line += "  " + text(view["textColor"]);
    if (view.contains("backgroundColor")) line += " on " + text(view["backgroundColor"]);
    if (view.contains("alignment")) line += "  align " + text(view["alignment"]);
    if (view.contains("contentMode")) line += "  " + text(view["contentMode"]);
    if (view.contains("userInteractionEnabled")) line += view["userInteractionEnabled"] == true ? "  touches" : "  no touches";
    if (view.value("clipsToBounds", false)) line += "  clips";
    if (view.value("hidden", false)) line += "  hidden";
    out += line;
    if (view.contains("subviews")) prettySubviews(out, view["subviews"], indent + "  ");
  }
}

std::string prettyView(const json& view) {
  std::string out = "nativeAd " + compact(view.value("nativeAd", json())) + " (" + text(view.value("adUnitId", json(""))) + ")  frame " +
                    prettyFrame(view.value("frame", json())) + "  background " + text(view.value("backgroundColor", json())) + "  corners " +
                    prettyNumber(view.value("cornerRadius", json())) + "  border " + prettyNumber(view.value("borderWidth", json())) + " " +
                    text(view.value("borderColor", json())) + (view.value("clipsToBounds", false) ? "  clips" : "") +
                    (view.value("hidden", false) ? "  hidden" : "");
  prettySubviews(out, view.value("subviews", json::array()), std::string(31, ' '));
  return out;
}

std::string prettyValue(const Record& record) {
  const json& line = record.line;
  const json value = line.contains(record.kind) ? line[record.kind] : json();
  if (record.kind == "answer") {
    std::string out = text(value);
    if (line.contains("resolve")) return out + "  resolve " + compact(line["resolve"]);
    const json& reject = line.contains("reject") ? line["reject"] : json::object();
    out += "  reject " + text(reject.value("message", json("")));
    if (reject.contains("code")) out += " (code " + text(reject["code"]) + ")";
    return out;
  }
  if (record.kind == "event") return text(value) + "  " + compact(line.value("data", json()));
  if (record.kind == "error" && value.is_object()) {
    const std::string message = text(value.value("message", json("")));
    return value.contains("line") ? "line " + text(value["line"]) + ": " + message : message;
  }
  if (record.kind == "view" && value.is_object()) return prettyView(value);
  if (record.kind == "end" && value.is_object()) {
    std::string ids;
    for (const auto& id : value.value("unanswered", json::array())) ids += (ids.empty() ? "" : ", ") + text(id);
    return "unanswered: " + (ids.empty() ? std::string("none") : ids);
  }
  // Any other kind: its value, then its other fields.
  std::string out = text(value);
  for (const auto& [key, field] : line.items())
    if (key != record.kind) out += "  " + key + " " + compact(field);
  return out;
}

}  // namespace

TranscriptWriter::TranscriptWriter(std::ostream& out, Format format, std::ostream* appStdout)
    : out_(out), format_(format), appStdout_(appStdout) {}

json TranscriptWriter::seconds(TimePoint t) {
  // Rounding comes before the whole-second test, so 2.0000004 s becomes 2000000 microseconds and
  // is shown as the integer 2, while 1.5 s stays 1.5.
  const auto micros = std::chrono::round<std::chrono::microseconds>(t).count();
  if (micros % 1000000 == 0) return micros / 1000000;
  return static_cast<double>(micros) / 1e6;
}

std::string TranscriptWriter::jsonLine(const Record& record) {
  json line{{"t", seconds(record.t)}};
  for (const auto& [key, value] : record.line.items()) line[key] = value;
  return compact(line);
}

std::string TranscriptWriter::prettyLine(const Record& record) {
  char time[32];
  std::snprintf(time, sizeof time, "%10.3f", toSeconds(record.t));
  std::string kind = record.kind;
  // As wide as the widest standard kind ("idleTimerDisabled", "webMediaSuspended").
  if (kind.size() < 17) kind.resize(17, ' ');
  return std::string(time) + "  " + kind + "  " + prettyValue(record);
}

void TranscriptWriter::write(const Record& record) {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  out_ << (format_ == Format::Json ? jsonLine(record) : prettyLine(record)) << '\n';
  out_.flush();
  if (appStdout_ && record.kind == "stdout") {
    *appStdout_ << text(record.line.value("stdout", json(""))) << '\n';
    appStdout_->flush();
  }
}

void TranscriptWriter::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
}
