#pragma once
// One news message of the game: its kind (shown as a tag; "活动" marks an activity), title, page
// address, date and picture. Texts come from the reply key of the same name: numbers become
// texts; a missing key or a null, list or object value leaves the text empty.
#include <memory>
#include <string>

#include "foundation/Value.h"

class QZSuHomeMsgModel {
 public:
  // The tag of an activity, shown on red; any other tag is shown on blue.
  static constexpr const char* kActivityTag = "活动";

  static std::shared_ptr<QZSuHomeMsgModel> modelWithDictionary(const foundation::Value& dic);

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& post_title() const { return postTitle_; }
  void setPost_title(std::string title) { postTitle_ = std::move(title); }
  const std::string& url() const { return url_; }
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& time() const { return time_; }
  void setTime(std::string time) { time_ = std::move(time); }
  const std::string& pic() const { return pic_; }
  void setPic(std::string pic) { pic_ = std::move(pic); }

 private:
  std::string tag_;
  std::string postTitle_;
  std::string url_;
  std::string time_;
  std::string pic_;
};
