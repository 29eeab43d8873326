#pragma once
// Told what the SDK's web page does. Every operation is optional.
#include "foundation/Value.h"

class SWebViewControllerDelegate {
 public:
  virtual ~SWebViewControllerDelegate() = default;
  // The page was asked for.
  virtual void onWebViewControllerDidLoad() {}
  virtual void onWebViewControllerDidDisappear() {}
  // The page posted {"action": ..., "param": ...} to its "call" handler; param is null when
  // the message had none.
  virtual void onWebViewControllerReceivedJavaScript(const foundation::Value& /*action*/,
                                                     const foundation::Value& /*param*/) {}
};
