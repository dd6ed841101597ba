// A preference store that lives in memory only: unit tests, and the fallback of rt::Prefs.
#pragma once
#include <map>

#include "platform/prefs/prefs.h"

namespace rt {

class MemoryPrefStore final : public PrefStore {
 public:
  std::vector<std::string> Keys() const override;
  void DeleteKey(std::string_view key) override;
  void Flush() override {}  // nothing to make durable

 protected:
  const PrefValue* Find(std::string_view key) const override;
  PrefValue& WriteSlot(std::string_view key) override;

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace rt
