#pragma once
// What every full-screen ad kind (interstitial, rewarded, rewarded interstitial, app-open) has: the
// ad unit it was loaded for, its response information, its full-screen content delegate (held
// weakly), its paid-event handler, and presenting from a view controller. Each kind adds its own
// class-level load.
//
// Loads complete, and the delegate hears of the ad, on the main thread. The paid-event handler is
// called on whichever thread the ad network reports the value from; it may be set and read from
// any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/AdValue.h"
#include "platform/ads/FullScreenContentDelegate.h"
#include "platform/ads/ResponseInfo.h"
#include "platform/foundation/NSError.h"
#include "platform/uikit/UIViewController.h"

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  using PaidEventHandler = std::function<void(const AdValue&)>;

  virtual ~FullScreenAd() = default;

  const std::string& adUnitID() const { return adUnitId_; }
  // None when the ad network sent none.
  std::shared_ptr<const ResponseInfo> responseInfo() const { return responseInfo_; }

  std::shared_ptr<FullScreenContentDelegate> fullScreenContentDelegate() const { return delegate_.lock(); }
  void setFullScreenContentDelegate(const std::shared_ptr<FullScreenContentDelegate>& delegate) { delegate_ = delegate; }

  PaidEventHandler paidEventHandler() const;
  void setPaidEventHandler(PaidEventHandler handler);

 protected:
  FullScreenAd(std::string format, std::string adUnitId, std::shared_ptr<const ResponseInfo> responseInfo, std::uint64_t id)
      : format_(std::move(format)), adUnitId_(std::move(adUnitId)), responseInfo_(std::move(responseInfo)), id_(id) {}

  // Starts a load of one ad of kind Ad for the ad unit: the completion gets the ad, or the error,
  // or (as the ad network may answer) neither.
  template <class Ad>
  static void startLoad(const std::string& format, const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request,
                        std::function<void(std::shared_ptr<Ad>, ErrorPtr)> completion);

  // Asks for the ad to be shown over the view controller; what follows reaches the delegate.
  void presentFrom(const std::shared_ptr<UIViewController>& viewController);

  std::uint64_t id() const { return id_; }
  const std::string& format() const { return format_; }

 private:
  static void addLoad(const std::string& format, const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request,
                      std::function<void(std::uint64_t id, std::shared_ptr<const ResponseInfo>, ErrorPtr, bool deliversAd)> finish);
  static void addAd(const std::shared_ptr<FullScreenAd>& ad);

  std::string format_;
  std::string adUnitId_;
  std::shared_ptr<const ResponseInfo> responseInfo_;
  std::uint64_t id_;
  std::weak_ptr<FullScreenContentDelegate> delegate_;
  mutable std::mutex handlerMutex_;
  PaidEventHandler paidEventHandler_;
};

template <class Ad>
void FullScreenAd::startLoad(const std::string& format, const std::string& adUnitId, const std::shared_ptr<const AdRequest>& request,
                             std::function<void(std::shared_ptr<Ad>, ErrorPtr)> completion) {
  addLoad(format, adUnitId, request,
          [adUnitId, completion = std::move(completion)](std::uint64_t id, std::shared_ptr<const ResponseInfo> info, ErrorPtr error,
                                                         bool deliversAd) {
            if (error || !deliversAd) {
              completion(nullptr, std::move(error));
              return;
            }
            std::shared_ptr<Ad> ad(new Ad(adUnitId, std::move(info), id));
            addAd(ad);
            completion(std::move(ad), nullptr);
          });
}
