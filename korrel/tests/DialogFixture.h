#pragma once

// The dialogs' tests: the headless screen, the explorer's resources from the built artwork, a
// temporary C: (and E:) with the suite's layout and a drives tree over it, and a responder that
// can type into a dialog before pressing its button.

#include "fslib/database/FileSystemRoot.h"

#include "platform/ui/Script.h"
#include "platform/win32/testing/TempDrive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace korrel::test {

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The drives tree over the temporary drives, made at the first call.
    FileSystemRoot& Tree();
    CFileElement* Find(const char* path);
    std::string HostC(const std::string& relative) const { return m_drive.C() + "/" + relative; }

    win32::test::TempDrive m_drive;
    std::unique_ptr<FileSystemRoot> m_tree;
};

// Answers each modal loop with what the step does to its window (fill a text, tick a box) and
// the button it then presses; a step answering nothing lets the loop run on.
class ScriptedSteps {
public:
    using Step = std::function<std::optional<int>(const ui::ModalRequest&)>;
    explicit ScriptedSteps(std::vector<Step> steps);
    ~ScriptedSteps();
    std::size_t Taken() const { return *m_taken; }

private:
    std::shared_ptr<std::vector<Step>> m_steps;
    std::shared_ptr<std::size_t> m_taken;
};

// A step that types `text` into the control and presses `button`.
ScriptedSteps::Step TypeAndPress(int control, std::string text, int button);
// A step that presses the button.
ScriptedSteps::Step Press(int button);

} // namespace korrel::test
