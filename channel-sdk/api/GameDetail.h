#pragma once
// The game's details, from the reply's "data" object; the status stays empty.
#include <memory>
#include <string>
#include <utility>

#include "channel-sdk/api/QZBaseResponse.h"
#include "foundation/Value.h"

class GameDetail : public QZBaseResponse {
 public:
  const std::string& iconURL() const { return iconURL_; }
  void setIconURL(std::string iconURL) { iconURL_ = std::move(iconURL); }
  const std::string& desc() const { return desc_; }
  void setDesc(std::string desc) { desc_ = std::move(desc); }
  const std::string& downLoadURL() const { return downLoadURL_; }
  void setDownLoadURL(std::string downLoadURL) { downLoadURL_ = std::move(downLoadURL); }
  const std::string& gameName() const { return gameName_; }
  void setGameName(std::string gameName) { gameName_ = std::move(gameName); }

  // From "data": "z" icon, "b" description, "e" download page, "f" name.
  static std::shared_ptr<GameDetail> responseWithDic(const foundation::Value& dic);

 private:
  std::string iconURL_;
  std::string desc_;
  std::string downLoadURL_;
  std::string gameName_;
};
