#pragma once
// The open native ad feeds: at most two at once, each under one session, with the last placement
// sequence accepted for it. Main thread.
#include <cstdint>
#include <map>
#include <string>

class NativeAdFeedSessions {
 public:
  // True when the feed is open under exactly that session.
  bool isFeedActive(const std::string& feedId, const std::string& sessionId) const;
  // Opens or reopens the feed under the session, its sequence back at -1. A feed not open yet is
  // refused (false) while two others are.
  bool beginFeed(const std::string& feedId, const std::string& sessionId);
  // True, and stored, when the sequence is above the feed's last accepted one (-1 after the feed
  // begins); a feed with no sequence accepts 0 and above.
  bool acceptSequence(const std::string& feedId, std::int64_t sequence);

  const std::int64_t maxFeeds = 2;
  std::map<std::string, std::string> sessions;
  std::map<std::string, std::int64_t> placementSequences;
};
