// What the engine holds beside the scenes: assets, services, and the registry of the game host's steps.
#include "platform/core/engine.h"

#include <algorithm>
#include <typeindex>
#include <utility>

namespace rt {

namespace {
// Keeps the lookup tables for installers, assets and services. Installers sit in one process-wide
// list, while assets and services belong to an engine, which owns them and hands out raw pointers.
// An asset is keyed by its type and name, a service by the type it was added under, and a lookup
// without a match gives null. The installer list is a local static, built on first use, so
// registering works during static initialisation in whatever order the source files run.
std::vector<std::pair<std::string, ServiceRegistry::Installer>>& Installers() {
  static std::vector<std::pair<std::string, ServiceRegistry::Installer>> v;
  return v;
}
}  // namespace

bool ServiceRegistry::Register(std::string name, Installer installer) {
  Installers().emplace_back(std::move(name), installer);
  return true;
}

ServiceRegistry::Installer ServiceRegistry::Find(std::string_view name) {
  // The first match wins: a name registered twice resolves to its earlier installer, though Names
  // lists it twice.
  for (const auto& [n, installer] : Installers())
    if (n == name) return installer;
  return nullptr;
}

std::vector<std::string> ServiceRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& entry : Installers()) names.push_back(entry.first);
  return names;
}

World& WorldOf(Engine& engine) { return engine; }

void AddServiceTo(Engine& engine, std::unique_ptr<Service> service, const std::type_info& type) {
  engine.AddService(std::move(service), type);
}

Asset* Engine::AddAsset(std::unique_ptr<Asset> asset) {
  Asset* raw = asset.get();
  // Assigning over an existing key frees the asset held there, so pointers handed out for it
  // earlier end here.
  assets_[{raw->typeName(), raw->name()}] = std::move(asset);
  return raw;
}

Service* Engine::AddService(std::unique_ptr<Service> service, const std::type_info& type) {
  Service* raw = service.get();
  // The latest service added under a type is the one found; an earlier one stays in services_ and
  // is still notified.
  serviceByType_[std::type_index(type)] = raw;
  services_.push_back(std::move(service));
  return raw;
}

Service* Engine::FindService(const std::type_info& type) const {
  auto it = serviceByType_.find(std::type_index(type));
  return it == serviceByType_.end() ? nullptr : it->second;
}

Asset* Engine::FindAsset(std::string_view type, std::string_view name) const {
  auto it = assets_.find(std::pair<std::string, std::string>(type, name));
  return it == assets_.end() ? nullptr : it->second.get();
}

std::vector<Asset*> Engine::Assets() const {
  std::vector<Asset*> out;
  for (auto& [k, a] : assets_) out.push_back(a.get());
  return out;
}

}  // namespace rt
