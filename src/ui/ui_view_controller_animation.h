/*
 * Wraps a trigger name in a type of its own, so that navigation calls take a transition rather
 * than any string, with ready-made ones for the usual directions.
 */
#pragma once
// A named screen transition: the trigger sent to the screen's transition state machine.
#include <string>

namespace parvel {

class UIViewControllerAnimation {
 public:
  // Accepts any text unchecked, so a screen can use a trigger beyond those below; explicit keeps a
  // plain string from turning into a transition unnoticed.
  explicit UIViewControllerAnimation(std::string value) : _value(std::move(value)) {}
  const std::string& value() const { return _value; }

  // Each call makes a new object.
  static UIViewControllerAnimation showInstant() { return UIViewControllerAnimation("showInstant"); }
  // The text is the trigger itself: hideInstant() carries "hideInstant", and a changed letter
  // names another trigger.
  static UIViewControllerAnimation hideInstant() { return UIViewControllerAnimation("hideInstant"); }
  static UIViewControllerAnimation showFromBottom() { return UIViewControllerAnimation("showFromBottom"); }
  static UIViewControllerAnimation showFromTop() { return UIViewControllerAnimation("showFromTop"); }
  static UIViewControllerAnimation hideUp() { return UIViewControllerAnimation("hideUp"); }
  static UIViewControllerAnimation hideDown() { return UIViewControllerAnimation("hideDown"); }
  static UIViewControllerAnimation showFromRight() { return UIViewControllerAnimation("showFromRight"); }
  static UIViewControllerAnimation showFromLeft() { return UIViewControllerAnimation("showFromLeft"); }
  static UIViewControllerAnimation hideRight() { return UIViewControllerAnimation("hideRight"); }
  static UIViewControllerAnimation hideLeft() { return UIViewControllerAnimation("hideLeft"); }

 private:
  std::string _value;
};

}  // namespace parvel
