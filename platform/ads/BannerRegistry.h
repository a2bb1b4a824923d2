#pragma once
// The SDK's book of banner views that have started loading, inside the platform: held weakly (the
// app owns them), in the order they started, each with its id. The control face reads it. Main
// thread only; the observer runs there too.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class BannerView;

class BannerRegistry {
 public:
  static BannerRegistry& shared();

  // Gives the view its id and tells the observer.
  std::uint64_t add(const std::shared_ptr<BannerView>& view);
  std::shared_ptr<BannerView> view(std::uint64_t id) const;
  // The views still alive, oldest first.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<BannerView>>> liveViews() const;

  void setObserver(std::function<void(std::uint64_t id)> loadStarted) { onLoadStarted_ = std::move(loadStarted); }

 private:
  std::uint64_t nextId_ = 1;
  std::vector<std::pair<std::uint64_t, std::weak_ptr<BannerView>>> views_;
  std::function<void(std::uint64_t)> onLoadStarted_;
};
