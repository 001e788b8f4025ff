/*
 * Undo and redo trade the caller's current state for the newest on one stack and keep the current
 * one on the other.
 */
#include "editor/edit_history.h"

#include <utility>

namespace leapgrid {

void EditHistory::Clear() {
  undo_.clear();
  redo_.clear();
}

void EditHistory::Push(EditorSnapshot before) {
  redo_.clear();
  undo_.push_back(std::move(before));
  while (undo_.size() > maxSteps_) undo_.pop_front();
}

std::optional<EditorSnapshot> EditHistory::Undo(EditorSnapshot current) {
  // With nothing to undo, `current` must not become a redo step.
  if (undo_.empty()) return std::nullopt;
  EditorSnapshot back = std::move(undo_.back());
  undo_.pop_back();
  redo_.push_back(std::move(current));
  return back;
}

std::optional<EditorSnapshot> EditHistory::Redo(EditorSnapshot current) {
  if (redo_.empty()) return std::nullopt;
  EditorSnapshot forward = std::move(redo_.back());
  redo_.pop_back();
  // Needs no trim: Push empties redo_ and steps only move between stacks, so both together stay
  // within maxSteps_.
  undo_.push_back(std::move(current));
  return forward;
}

}  // namespace leapgrid
