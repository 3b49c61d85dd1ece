#pragma once
// The kinds of authored field a component lists in its field list:
//
//   template <typename V>
//   void Fields(V& v) {
//     v.Optional("speed", speed);          // a value; absent keeps the declared default
//     v.ComponentRef("_target", _target);  // a component of the same template, by path
//   }
//
// One list drives loading (platform::LoadFields), the copy made when a template is
// instantiated, and the remapping of references into that copy. A list names the class's own
// fields only; the fields of a base class come from the base's list. It must visit the same
// fields every time (no branches on the values).
//
// Visitors that treat most kinds alike derive FieldKinds and define Data (values, assets,
// templates) and Ref (nodes and components of the same tree, or lists of them).
#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

class Node;

template <typename Self>
class FieldKinds {
 public:
  template <typename T>
  void Optional(const char* name, T& f) {
    self().Data(name, f);
  }
  template <typename T>
  void Required(const char* name, T& f) {
    self().Data(name, f);
  }
  // A text to show (cut at the longest text the screens take).
  template <typename T>
  void Text(const char* name, T& f) {
    self().Data(name, f);
  }
  template <typename T>
  void Color(const char* name, T& f) {
    self().Data(name, f);
  }
  template <typename T>
  void Curve(const char* name, T& f) {
    self().Data(name, f);
  }
  template <typename E, size_t N>
  void Choice(const char* name, E& f, const std::pair<const char*, E> (&)[N]) {
    self().Data(name, f);
  }
  template <typename T>
  void Asset(const char* name, const T*& f) {
    self().Data(name, f);
  }
  template <typename T>
  void OptionalAsset(const char* name, const T*& f) {
    self().Data(name, f);
  }
  template <typename T>
  void Assets(const char* name, std::vector<const T*>& f, bool = true) {
    self().Data(name, f);
  }
  void Template(const char* name, const Node*& f, bool = true) { self().Ref(name, f); }
  void NodeRef(const char* name, Node*& f, bool = true) { self().Ref(name, f); }
  template <typename T>
  void ComponentRef(const char* name, T*& f, bool = true) {
    self().Ref(name, f);
  }
  template <typename T>
  void ComponentRefs(const char* name, std::vector<T*>& f, bool = true) {
    self().Ref(name, f);
  }
  // Not authored, but carried into the copy (set by code on a template before it is copied).
  template <typename T>
  void Kept(T& f) {
    self().Data("", f);
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

}  // namespace platform
