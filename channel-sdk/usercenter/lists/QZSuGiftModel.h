#pragma once
// One gift pack of the welfare page; `code` is empty until the player claimed one.
// Texts come from the reply key of the same name: numbers become texts; a missing key or a
// null, list or object value leaves the text empty.
#include <memory>
#include <string>

#include "foundation/Value.h"

class QZSuGiftModel {
 public:
  static std::shared_ptr<QZSuGiftModel> modelWithDictionary(const foundation::Value& dic);

  const std::string& ID() const { return ID_; }
  void setID(std::string ID) { ID_ = std::move(ID); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& excerpt() const { return excerpt_; }
  void setExcerpt(std::string excerpt) { excerpt_ = std::move(excerpt); }
  const std::string& getstatus() const { return getstatus_; }
  void setGetstatus(std::string getstatus) { getstatus_ = std::move(getstatus); }
  const std::string& code() const { return code_; }
  void setCode(std::string code) { code_ = std::move(code); }
  const std::string& card_num() const { return card_num_; }
  void setCard_num(std::string card_num) { card_num_ = std::move(card_num); }
  const std::string& remain_num() const { return remain_num_; }
  void setRemain_num(std::string remain_num) { remain_num_ = std::move(remain_num); }
  const std::string& part_num() const { return part_num_; }
  void setPart_num(std::string part_num) { part_num_ = std::move(part_num); }
  const std::string& percentage() const { return percentage_; }
  void setPercentage(std::string percentage) { percentage_ = std::move(percentage); }
  const std::string& instructions() const { return instructions_; }
  void setInstructions(std::string instructions) { instructions_ = std::move(instructions); }
  // The claim row height, measured once; 0 until then.
  double getCodeH();
  void setGetCodeH(double getCodeH) { getCodeH_ = getCodeH; }
  // The copy row height, measured once; 0 until then.
  double copyH();
  void setCopyH(double copyH) { copyH_ = copyH; }

 private:
  std::string ID_;
  std::string name_;
  std::string excerpt_;
  std::string getstatus_;
  std::string code_;
  std::string card_num_;
  std::string remain_num_;
  std::string part_num_;
  std::string percentage_;
  std::string instructions_;
  double getCodeH_ = 0;
  double copyH_ = 0;
};
