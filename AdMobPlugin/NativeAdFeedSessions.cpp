#include "AdMobPlugin/NativeAdFeedSessions.h"

bool NativeAdFeedSessions::isFeedActive(const std::string& feedId, const std::string& sessionId) const {
  auto it = sessions.find(feedId);
  return it != sessions.end() && it->second == sessionId;
}

bool NativeAdFeedSessions::beginFeed(const std::string& feedId, const std::string& sessionId) {
  // A known feed is always accepted, however many feeds are open.
  if (!sessions.contains(feedId) && static_cast<std::int64_t>(sessions.size()) >= maxFeeds) return false;
  sessions[feedId] = sessionId;
  placementSequences[feedId] = -1;
  return true;
}

bool NativeAdFeedSessions::acceptSequence(const std::string& feedId, std::int64_t sequence) {
  auto it = placementSequences.find(feedId);
  if (it != placementSequences.end() ? sequence <= it->second : sequence < 0) return false;
  placementSequences[feedId] = sequence;
  return true;
}
