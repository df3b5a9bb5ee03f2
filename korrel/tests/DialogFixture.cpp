/*
 * Prepares each dialog test and undoes it afterwards. SetUp puts in the headless screen with the
 * explorer's resources, mounts the suite's temporary drive and enters the program's folder.
 * TearDown drops the modal responder and the tree before resetting the folder and the resources.
 * Tree builds the drives tree at its first call, and Find looks paths up in it. ScriptedSteps
 * installs a global responder that hands each modal request to the next of its steps.
 */
#include "DialogFixture.h"
#include "HeadlessExplorer.h"

#include "suite/resources/ResourceScript.h"

#include "platform/core/CFile.h"
#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Resources.h"
#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace korrel::test {

void DialogFixture::SetUp()
{
    ASSERT_TRUE(UseHeadlessScreenWithExplorerResources());
    ASSERT_TRUE(UseSuiteDrive(m_drive));
    ASSERT_TRUE(SetCurrentDirectory("C:\\Program Files\\Tarvik\\Korrel"));
    // Done in SetUp and again in TearDown, so a first root remembered by another test never
    // reaches the tree made here.
    FileSystemRoot::ForgetFirstRoot();
}

void DialogFixture::TearDown()
{
    ui::SetModalResponder({});
    m_tree.reset();
    FileSystemRoot::ForgetFirstRoot();
    win32::ResetCurrentFolder();
    ui::ClearResources();
}

FileSystemRoot& DialogFixture::Tree()
{
    if (!m_tree)
        m_tree = std::make_unique<FileSystemRoot>(1, "..\\Common Files\\FileSystem");
    return *m_tree;
}

CFileElement* DialogFixture::Find(const char* path)
{
    CFileElement* found = nullptr;
    // FindPath answers 0 when the path is found; any other answer gives nullptr.
    return Tree().FindPath(path, found) == 0 ? found : nullptr;
}

ScriptedSteps::ScriptedSteps(std::vector<Step> steps)
    : m_steps(std::make_shared<std::vector<Step>>(std::move(steps)))
    , m_taken(std::make_shared<std::size_t>(0))
{
    ui::SetModalResponder([steps = m_steps, taken = m_taken](const ui::ModalRequest& request) -> std::optional<int> {
        if (*taken >= steps->size())
            return std::nullopt;
        return (*steps)[(*taken)++](request);
    });
}

ScriptedSteps::~ScriptedSteps()
{
    ui::SetModalResponder({});
}

ScriptedSteps::Step TypeAndPress(int control, std::string text, int button)
{
    return [control, text = std::move(text), button](const ui::ModalRequest& request) -> std::optional<int> {
        SetDlgItemTextA(request.window, control, text.c_str());
        return button;
    };
}

ScriptedSteps::Step Press(int button)
{
    return [button](const ui::ModalRequest&) -> std::optional<int> { return button; };
}

} // namespace korrel::test
