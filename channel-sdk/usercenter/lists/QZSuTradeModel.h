#pragma once
// One trade listing: a price, a game, a server and the platforms it is for.
// Texts come from the reply key of the same name: numbers become texts; a missing key or a
// null, list or object value leaves the text empty.
#include <memory>
#include <string>

#include "foundation/Value.h"

class QZSuTradeModel {
 public:
  static std::shared_ptr<QZSuTradeModel> modelWithDictionary(const foundation::Value& dic);

  const std::string& tradeId() const { return tradeId_; }
  void setTradeId(std::string tradeId) { tradeId_ = std::move(tradeId); }
  const std::string& prices() const { return prices_; }
  void setPrices(std::string prices) { prices_ = std::move(prices); }
  const std::string& server() const { return server_; }
  void setServer(std::string server) { server_ = std::move(server); }
  const std::string& time() const { return time_; }
  void setTime(std::string time) { time_ = std::move(time); }
  const std::string& devicetype() const { return devicetype_; }
  void setDevicetype(std::string devicetype) { devicetype_ = std::move(devicetype); }
  const std::string& gamename() const { return gamename_; }
  void setGamename(std::string gamename) { gamename_ = std::move(gamename); }
  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  const std::string& pic1() const { return pic1_; }
  void setPic1(std::string pic1) { pic1_ = std::move(pic1); }

 private:
  std::string tradeId_;
  std::string prices_;
  std::string server_;
  std::string time_;
  std::string devicetype_;
  std::string gamename_;
  std::string title_;
  std::string pic1_;
};
