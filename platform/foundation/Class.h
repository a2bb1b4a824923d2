#pragma once
// A class the platform instantiates by name (an application delegate, a scene delegate, a plugin
// the runtime creates itself): its name and how to make an instance, seen through its base.
#include <functional>
#include <memory>
#include <string>

template <class Base>
struct ClassOf {
  std::string name;
  std::function<std::shared_ptr<Base>()> create;
};

template <class Base, class T>
ClassOf<Base> classNamed(std::string name) {
  return ClassOf<Base>{std::move(name), [] { return std::static_pointer_cast<Base>(std::make_shared<T>()); }};
}
