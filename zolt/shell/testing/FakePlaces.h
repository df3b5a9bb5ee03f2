#pragma once

// Fakes of the building's places for tests of the main object: each records the calls it gets
// into one shared journal ("foyer.Create 22.4375 0 2.5", "lobby.Show") and answers from fields a
// test may set. The factory keeps a pointer to every place it made (the main object owns them)
// and clears it when the place is deleted, so a test sees which places are alive.

#include "zolt/shell/Places.h"

#include <string>
#include <vector>

namespace zolt::testing {

class FakePlaceFactory;

// What every fake records; `name` prefixes its journal lines.
class FakeJournal {
public:
    void Add(std::string line) { lines.push_back(std::move(line)); }
    // The lines that start with the prefix, in order.
    std::vector<std::string> With(std::string_view prefix) const;
    bool Has(std::string_view line) const;
    void Clear() { lines.clear(); }

    std::vector<std::string> lines;
};

// The scene slots every fake records.
template<class Base>
class FakeScene : public Base {
public:
    FakeScene(FakeJournal& journal, std::string name, Base** alive)
        : journal(journal)
        , name(std::move(name))
        , m_alive(alive)
    {
        *m_alive = this;
    }
    ~FakeScene() override
    {
        journal.Add(name + ".Deleted");
        if (*m_alive == this)
            *m_alive = nullptr;
    }

    void Show() override
    {
        journal.Add(name + ".Show");
        this->hidden = false;
    }
    void Hide() override
    {
        journal.Add(name + ".Hide");
        this->hidden = true;
    }
    void Tick() override { ++ticks; }
    void Refresh() override { journal.Add(name + ".Refresh"); }
    void OnActivateApp() override { journal.Add(name + ".OnActivateApp"); }
    void SetCarpet(int style) override { journal.Add(name + ".SetCarpet " + std::to_string(style)); }
    void SetWall(int style) override { journal.Add(name + ".SetWall " + std::to_string(style)); }
    bool OnPick(rtzyPropElement* element, int pointerMode) override
    {
        journal.Add(name + ".OnPick element " + std::to_string(pointerMode));
        return takesPicks;
    }
    bool OnPick(zoltProp* prop, int pointerMode) override
    {
        journal.Add(name + ".OnPick prop " + std::to_string(pointerMode));
        return takesPicks;
    }
    bool OnPickDblClk(rtzyPropElement* element) override
    {
        journal.Add(name + ".OnPickDblClk element");
        return takesPicks;
    }
    bool OnPickDblClk(zoltProp* prop) override
    {
        journal.Add(name + ".OnPickDblClk prop");
        return takesPicks;
    }

    FakeJournal& journal;
    std::string name;
    int ticks = 0;
    bool takesPicks = false;

private:
    Base** m_alive;
};

class FakeFoyer : public FakeScene<zoltFoyerPlace> {
public:
    using FakeScene::FakeScene;
    bool Create(zoltMessageTarget* owner, float x, float y, float z) override;
    void HideDoors() override { journal.Add("foyer.HideDoors"); }
    void ShowDoors() override { journal.Add("foyer.ShowDoors"); }

    zoltMessageTarget* owner = nullptr;
    bool createResult = true;
};

class FakeLobby : public FakeScene<zoltLobbyPlace> {
public:
    using FakeScene::FakeScene;
    int Init(zoltMessageTarget* owner, zoltMessageTarget* mainObject) override;
    bool Create() override;
    bool IsBuilt() const override { return built; }
    bool ChangeToFloor(LONG driveKey, int& level) override;
    void SetTwoLevels(int flag) override { journal.Add("lobby.SetTwoLevels " + std::to_string(flag)); }
    void ShowCorridorDoor(int level) override { journal.Add("lobby.ShowCorridorDoor " + std::to_string(level)); }

    zoltMessageTarget* owner = nullptr;
    bool built = false;
    // ChangeToFloor refuses a key listed here, and answers the upper level for one listed in
    // upperKeys.
    std::vector<LONG> refusedKeys;
    std::vector<LONG> upperKeys;
};

class FakeElevator : public FakeScene<zoltElevatorPlace> {
public:
    using FakeScene::FakeScene;
    bool Create(zoltMessageTarget* owner, zoltLobbyPlace* lobby, double x, double y, double z) override;
    void ResetLevel() override { journal.Add("lift.ResetLevel"); }
    void OnSoundStopped(int message, int data, MsgObject sound) override;

    zoltMessageTarget* owner = nullptr;
    zoltLobbyPlace* lobby = nullptr;
};

class FakeElevatorAnteroom : public FakeScene<zoltElevatorAnteroomPlace> {
public:
    using FakeScene::FakeScene;
    bool Init(zoltMessageTarget* owner, zoltElevatorPlace* lift, float x, float y, float z) override;
    void SetFloor(LONG driveKey) override { journal.Add("liftlobby.SetFloor " + std::to_string(driveKey)); }
    void SetTwoLevels(int flag) override { journal.Add("liftlobby.SetTwoLevels " + std::to_string(flag)); }
    void ShowDoors() override { journal.Add("liftlobby.ShowDoors"); }
    void HideDoors() override { journal.Add("liftlobby.HideDoors"); }
    void OpenLift() override { journal.Add("liftlobby.OpenLift"); }
    void CloseLift() override { journal.Add("liftlobby.CloseLift"); }
    void CloseLiftOnLeave() override { journal.Add("liftlobby.CloseLiftOnLeave"); }

    zoltMessageTarget* owner = nullptr;
    zoltElevatorPlace* lift = nullptr;
    bool initResult = true;
};

class FakeCorridor : public zoltCorridorPlace {
public:
    LONG GetKey() const override { return key; }
    CString GetPath() const override { return path; }

    LONG key = -1;
    CString path;
};

class FakeBrowser : public FakeScene<zoltBrowserPlace> {
public:
    using FakeScene::FakeScene;
    bool Create(zoltMessageTarget* owner, const D3DVECTOR& position, LONG rootKey, bool showFirstBatch,
        bool floorStyle) override;
    void TeleportToFolder(LONG folderKey) override
    {
        journal.Add("browser.TeleportToFolder " + std::to_string(folderKey));
    }
    void TeleportToFile(LONG fileKey) override { journal.Add("browser.TeleportToFile " + std::to_string(fileKey)); }
    zoltCorridorPlace* GetCurrentCorridor() override { return &corridor; }
    int RebuildCorridor(zoltCorridorPlace* corridor, LONG elementKey) override;
    void RebuildCurrentCorridor() override { journal.Add("browser.RebuildCurrentCorridor"); }
    void MoveUserToElement(LONG elementKey) override
    {
        journal.Add("browser.MoveUserToElement " + std::to_string(elementKey));
    }

    zoltMessageTarget* owner = nullptr;
    FakeCorridor corridor;
    bool createResult = true;
};

// Makes the fakes above; at most one of each kind is alive at a time in a main object, and the
// pointers below follow the newest.
class FakePlaceFactory : public zoltPlaceFactory {
public:
    std::unique_ptr<zoltFoyerPlace> NewFoyer() override;
    std::unique_ptr<zoltLobbyPlace> NewLobby() override;
    std::unique_ptr<zoltElevatorPlace> NewElevator() override;
    std::unique_ptr<zoltElevatorAnteroomPlace> NewElevatorAnteroom() override;
    std::unique_ptr<zoltBrowserPlace> NewBrowser() override;
    void PickDoor(zoltProp* leaf, const D3DVECTOR& userPosition) override;
    void ResetOpenDoorCount() override { journal.Add("doors.ResetOpenDoorCount"); }

    FakeFoyer* Foyer() const { return static_cast<FakeFoyer*>(foyer); }
    FakeLobby* Lobby() const { return static_cast<FakeLobby*>(lobby); }
    FakeElevator* Lift() const { return static_cast<FakeElevator*>(lift); }
    FakeElevatorAnteroom* LiftLobby() const { return static_cast<FakeElevatorAnteroom*>(liftLobby); }
    FakeBrowser* Browser() const { return static_cast<FakeBrowser*>(browser); }

    FakeJournal journal;
    zoltFoyerPlace* foyer = nullptr;
    zoltLobbyPlace* lobby = nullptr;
    zoltElevatorPlace* lift = nullptr;
    zoltElevatorAnteroomPlace* liftLobby = nullptr;
    zoltBrowserPlace* browser = nullptr;
    // Set before the main object builds its world: the next foyer's or lift lobby's result.
    bool foyerCreateResult = true;
    bool liftLobbyInitResult = true;
    bool browserCreateResult = true;
    // The lobby's floor answers.
    std::vector<LONG> refusedKeys;
    std::vector<LONG> upperKeys;
    // The leaves PickDoor was called with.
    std::vector<zoltProp*> pickedDoors;
};

}
