/*
 * Checks how records turn into transcript text, as JSON and as aligned readable columns, and where
 * a writer sends them. Apart from the last test, the cases pass records built by at() straight to
 * static functions, so no stream takes part. The last test puts a writer over two string streams
 * and follows records through write() and close().
 */
#include <gtest/gtest.h>

#include <sstream>

#include "sim/TranscriptWriter.h"

namespace {

// The time is in seconds and stays out of the line, since the formatters add it themselves. The
// kind is passed apart from the line, so callers repeat it as a key there, as in at(0, "log",
// {{"log", "text"}}).
Record at(double t, std::string kind, json line) { return Record{seconds(t), std::move(kind), std::move(line)}; }

}  // namespace

TEST(TranscriptWriter, LinesShowTheTimeFirstThenTheRecordInItsOrder) {
  struct Case {
    Record record;
    const char* json;
    const char* pretty;
  };
  // Fields keep the order they were given in: "message" stays ahead of "code". In the readable
  // form the time takes ten characters with three decimals and the kind is padded to seventeen,
  // the length of "idleTimerDisabled", before two spaces.
  const Case cases[] = {
      {at(0, "answer", {{"answer", "p1"}, {"resolve", {{"adUnitId", "x"}, {"b", 1}}}}),
       R"({"t":0,"answer":"p1","resolve":{"adUnitId":"x","b":1}})",
       R"(     0.000  answer             p1  resolve {"adUnitId":"x","b":1})"},
      {at(1.5, "answer", {{"answer", "p2"}, {"resolve", nullptr}}), R"({"t":1.5,"answer":"p2","resolve":null})",
       R"(     1.500  answer             p2  resolve null)"},
      {at(2, "answer", {{"answer", "p3"}, {"reject", {{"message", "No ad prepared"}, {"code", "7"}}}}),
       R"({"t":2,"answer":"p3","reject":{"message":"No ad prepared","code":"7"}})",
       R"(     2.000  answer             p3  reject No ad prepared (code 7))"},
      {at(3, "event", {{"event", "AdMob.bannerAdLoaded"}, {"data", json::object()}}),
       R"({"t":3,"event":"AdMob.bannerAdLoaded","data":{}})", R"(     3.000  event              AdMob.bannerAdLoaded  {})"},
      {at(0.25, "log", {{"log", "Interstitial ad failed to load with error: no fill"}}),
       R"({"t":0.25,"log":"Interstitial ad failed to load with error: no fill"})",
       R"(     0.250  log                Interstitial ad failed to load with error: no fill)"},
      {at(9, "idleTimerDisabled", {{"idleTimerDisabled", true}}), R"({"t":9,"idleTimerDisabled":true})",
       R"(     9.000  idleTimerDisabled  true)"},
      {at(9, "error", {{"error", {{"line", 4}, {"message", "not a JSON object"}}}}),
       R"({"t":9,"error":{"line":4,"message":"not a JSON object"}})", R"(     9.000  error              line 4: not a JSON object)"},
      {at(9, "error", {{"error", {{"call", "p1"}, {"message", "call \"p1\" was answered twice"}}}}),
       R"({"t":9,"error":{"call":"p1","message":"call \"p1\" was answered twice"}})",
       R"(     9.000  error              call "p1" was answered twice)"},
      {at(12, "screen", {{"screen", "banner placed"}, {"frame", {0, 50, 320, 50}}}),
       R"({"t":12,"screen":"banner placed","frame":[0,50,320,50]})",
       R"(    12.000  screen             banner placed  frame [0,50,320,50])"},
      {at(12, "end", {{"end", {{"unanswered", {"a", "b"}}}}}), R"({"t":12,"end":{"unanswered":["a","b"]}})",
       R"(    12.000  end                unanswered: a, b)"},
      {at(12, "end", {{"end", {{"unanswered", json::array()}}}}), R"({"t":12,"end":{"unanswered":[]}})",
       R"(    12.000  end                unanswered: none)"},
  };
  for (const auto& c : cases) {
    // Names the failing row by its expected JSON, as the rows have no names of their own.
    SCOPED_TRACE(c.json);
    EXPECT_EQ(TranscriptWriter::jsonLine(c.record), c.json);
    EXPECT_EQ(TranscriptWriter::prettyLine(c.record), c.pretty);
  }
}

TEST(TranscriptWriter, TimeIsShownToTheMicrosecond) {
  EXPECT_EQ(TranscriptWriter::seconds(Duration(0)).dump(), "0");
  EXPECT_EQ(TranscriptWriter::seconds(seconds(3)).dump(), "3");
  // Duration counts nanoseconds here: 299999999 is 0.299999999 s, which rounds at six decimals to
  // 0.300000 and prints as 0.3. Whole seconds print without a decimal point.
  EXPECT_EQ(TranscriptWriter::seconds(Duration(299999999)).dump(), "0.3");
  EXPECT_EQ(TranscriptWriter::seconds(Duration(1234567891)).dump(), "1.234568");
}

TEST(TranscriptWriter, InvalidUtf8InAValueIsReplacedNotThrownOn) {
  // Neither 0xFF nor 0xFE can occur in UTF-8, so each becomes its own U+FFFD, written EF BF BD.
  const Record record = at(0, "stdout", {{"stdout", "bad \xff\xfe end"}});
  EXPECT_EQ(TranscriptWriter::jsonLine(record), "{\"t\":0,\"stdout\":\"bad \xEF\xBF\xBD\xEF\xBF\xBD end\"}");
  // Here the bad byte sits in a nested key: 0xC3 opens a two-byte sequence that nothing completes.
  const Record event = at(0, "event", {{"event", "A.b"}, {"data", {{"k\xc3", "v"}}}});
  EXPECT_NO_THROW(TranscriptWriter::jsonLine(event));
  EXPECT_NO_THROW(TranscriptWriter::prettyLine(event));
}

TEST(TranscriptWriter, AppStandardOutputGoesThroughAsItIsWhenTheTranscriptIsAFile) {
  std::ostringstream transcript, appStdout;
  // The third argument is the stream for the application's own output. A "stdout" record goes
  // there as bare text with a newline and also into the transcript, while a "log" record goes into
  // the transcript alone.
  TranscriptWriter writer(transcript, TranscriptWriter::Format::Json, &appStdout);
  writer.write(at(0, "stdout", {{"stdout", "maxAdContentRating can't find value"}}));
  writer.write(at(0, "log", {{"log", "a log line"}}));
  writer.close();
  // A record written after close() is dropped without an error, so neither stream contains it.
  writer.write(at(1, "log", {{"log", "after the end"}}));
  EXPECT_EQ(appStdout.str(), "maxAdContentRating can't find value\n");
  EXPECT_EQ(transcript.str(), R"({"t":0,"stdout":"maxAdContentRating can't find value"})"
                              "\n"
                              R"({"t":0,"log":"a log line"})"
                              "\n");
}
