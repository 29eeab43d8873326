#pragma once
// One server opening of the server list.
// Texts come from the reply key of the same name: numbers become texts; a missing key or a
// null, list or object value leaves the text empty.
#include <memory>
#include <string>

#include "foundation/Value.h"

class QZSuKaifuModel {
 public:
  static std::shared_ptr<QZSuKaifuModel> modelWithDictionary(const foundation::Value& dic);

  const std::string& servername() const { return servername_; }
  void setServername(std::string servername) { servername_ = std::move(servername); }
  const std::string& day() const { return day_; }
  void setDay(std::string day) { day_ = std::move(day); }
  const std::string& hour() const { return hour_; }
  void setHour(std::string hour) { hour_ = std::move(hour); }
  // The row height, measured once from the server name; 0 until then.
  double height();
  void setHeight(double height) { height_ = height; }

 private:
  std::string servername_;
  std::string day_;
  std::string hour_;
  double height_ = 0;
};
