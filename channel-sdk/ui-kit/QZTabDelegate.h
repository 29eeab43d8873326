#pragma once
// Told when the player taps an item of a QZTab, also when the item was already chosen.
#include <cstdint>

class QZTab;

class QZTabDelegate {
 public:
  virtual ~QZTabDelegate() = default;
  virtual void tab(QZTab& tab, std::int64_t didSelectedItemNumber) = 0;
};
