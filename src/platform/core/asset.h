// Assets: named, process-lived data (sound clips, models, configuration records) that
// scene fields refer to by name.
#pragma once
#include <string>

namespace rt {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The asset type's name as scene files and messages spell it ("SoundClip", "AdmobIDS").
  virtual const char* typeName() const = 0;

 private:
  std::string name_;
};

}  // namespace rt
