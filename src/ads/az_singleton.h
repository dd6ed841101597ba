// AzSingleton: base of a scene component of which one instance lives for the whole process.
#pragma once
#include "platform/core/runtime.h"

template <class T>
class AzSingleton : public rt::Behaviour {
 public:
  // The registered instance; empty at start and again once it is destroyed.
  inline static T* instance = nullptr;

  // The registered instance, found among the loaded scenes or created on first use.
  static T* Instance() {
    if (!Alive(instance)) {
      instance = nullptr;
      for (T* t : rt::World::Current().FindObjectsOfType<T>())
        if (Alive(t)) {
          instance = t;
          break;
        }
    }
    if (!instance) {
      rt::Object* o = rt::World::Current().CreateObject(rt::ClassOf<T>().name);
      T* t = o->AddComponent<T>();  // its creation callback registers it at once
      if (!instance) instance = t;
    }
    return instance;
  }

  AzSingleton() = default;
  AzSingleton(const AzSingleton&) = delete;  // copies would share one set of process state

  // Creation: a second copy (a scene loaded again) removes its whole object; the first stays.
  void Awake() override {
    if (Alive(instance) && instance != this) {
      rt::Destroy(&gameObject());
      return;
    }
    instance = static_cast<T*>(this);
    rt::DontDestroyOnLoad(&gameObject());
  }

  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

  ~AzSingleton() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  // Whether this component is the registered one (a duplicate awaiting its removal is not).
  bool IsRegistered() const { return instance == this; }

 private:
  static bool Alive(const T* t) { return t && !t->destroyed() && !t->gameObject().destroyed(); }
};
