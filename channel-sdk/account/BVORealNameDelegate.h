#pragma once
// Told when the real-name form is done: after the server accepted the player's name and ID-card
// number (the login reply then carries the new minors' rules), or when the player declined.
// The delegate removes the form. The operation carries the class's own name, so code of a
// delegate spells the form's type ::BVORealNameView.
#include <memory>

class BVORealNameView;
class LoginResult;

class BVORealNameDelegate {
 public:
  virtual ~BVORealNameDelegate() = default;
  virtual void BVORealNameView(::BVORealNameView& /*view*/, const std::shared_ptr<LoginResult>& /*Response*/) {}
};
