/*
 * Finds the current context's application and keeps its idle-timer flag; setting the same value
 * twice adds only one record.
 */
#include "platform/uikit/UIApplication.h"

#include "platform/PlatformContext.h"

UIApplication& UIApplication::sharedApplication() { return PlatformContext::current().service<UIApplication>(); }

void UIApplication::setIdleTimerDisabled(bool disabled) {
  if (disabled == idleTimerDisabled_) return;
  idleTimerDisabled_ = disabled;
  PlatformContext::current().recorder().record("idleTimerDisabled", json{{"idleTimerDisabled", disabled}});
}
