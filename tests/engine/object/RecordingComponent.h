/*
 * Components whose lifecycle hooks leave a trace or fail on purpose, so that a test can check the
 * order of calls and the handling of errors. Recorders given the same vector append to it in call
 * order, so one journal shows how the hooks of several components interleave.
 */
#pragma once
// Test components that write every lifecycle call to a shared journal as "<name>.<hook>".
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace zef::engine::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
  public:
    Recorder(Journal& journal, std::string tag) : mJournal(journal), mTag(std::move(tag)) {}

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // One hook serves both directions; the flag picks the word, so a recorder tagged "a" writes
    // "a.Pause" for true and "a.Resume" for false.
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  private:
    void Note(const char* hook) { mJournal.push_back(mTag + "." + hook); }

    // Held by reference, so the journal must outlive the component, OnDestroy included, which
    // writes to it too.
    Journal& mJournal;
    std::string mTag;
};

// Only Update, which throws.
class ThrowingUpdate : public Component {
  public:
    void Update() override { throw std::runtime_error("update failed"); }
};

// Overrides nothing.
class Idle : public Component {};

}  // namespace zef::engine::test
