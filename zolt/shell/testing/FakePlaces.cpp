/*
 * Implements the recording side of the fake places. Each method appends one journal line made of
 * the fake's name and its arguments, keeps what the main object passed in, and answers with either
 * a fixed value or one the factory copied in. The factory gives each new fake the address of the
 * factory's own pointer slot, and the fake's constructor fills that slot, so the factory's
 * accessors reach the newest place of each kind.
 */
#include "zolt/shell/testing/FakePlaces.h"

#include <algorithm>
#include <cstdio>

namespace zolt::testing {

namespace {

std::string FakePlaceNumber(double value)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 22.4375 prints as "22.4375", 0
    // as "0" and 2.5 as "2.5", while 1000000 switches to exponent form and prints as "1e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string FakePlacePosition(double x, double y, double z)
{
    return FakePlaceNumber(x) + " " + FakePlaceNumber(y) + " " + FakePlaceNumber(z);
}

}

std::vector<std::string> FakeJournal::With(std::string_view prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (std::string_view(line).starts_with(prefix))
            found.push_back(line);
    return found;
}

// Matches whole lines only; With is the one that matches by prefix.
bool FakeJournal::Has(std::string_view line) const
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool FakeFoyer::Create(zoltMessageTarget* createOwner, float x, float y, float z)
{
    owner = createOwner;
    journal.Add("foyer.Create " + FakePlacePosition(x, y, z));
    return createResult;
}

int FakeLobby::Init(zoltMessageTarget* initOwner, zoltMessageTarget*)
{
    owner = initOwner;
    journal.Add("lobby.Init");
    return 1;
}

bool FakeLobby::Create()
{
    journal.Add("lobby.Create");
    built = true;
    return true;
}

// The line is journaled before the refusal check, so refused calls still show up. A refused key
// leaves level untouched, and refusal wins over upperKeys: with refusedKeys {5} and upperKeys {5,
// 7}, key 5 returns false, key 7 sets level to 1, and key 3 sets level to 0.
bool FakeLobby::ChangeToFloor(LONG driveKey, int& level)
{
    journal.Add("lobby.ChangeToFloor " + std::to_string(driveKey));
    if (std::find(refusedKeys.begin(), refusedKeys.end(), driveKey) != refusedKeys.end())
        return false;
    level = std::find(upperKeys.begin(), upperKeys.end(), driveKey) != upperKeys.end() ? 1 : 0;
    return true;
}

bool FakeElevator::Create(zoltMessageTarget* createOwner, zoltLobbyPlace* createLobby, double x, double y, double z)
{
    owner = createOwner;
    lobby = createLobby;
    journal.Add("lift.Create " + FakePlacePosition(x, y, z));
    return true;
}

void FakeElevator::OnSoundStopped(int message, int data, MsgObject)
{
    journal.Add("lift.OnSoundStopped " + std::to_string(message) + " " + std::to_string(data));
}

bool FakeElevatorAnteroom::Init(zoltMessageTarget* initOwner, zoltElevatorPlace* initLift, float x, float y, float z)
{
    owner = initOwner;
    lift = initLift;
    journal.Add("liftlobby.Init " + FakePlacePosition(x, y, z));
    return initResult;
}

bool FakeBrowser::Create(zoltMessageTarget* createOwner, const D3DVECTOR& position, LONG rootKey, bool showFirstBatch,
    bool floorStyle)
{
    owner = createOwner;
    corridor.key = rootKey;
    journal.Add("browser.Create " + FakePlacePosition(position.x, position.y, position.z) + " "
        + std::to_string(rootKey) + " " + std::to_string(int(showFirstBatch)) + " " + std::to_string(int(floorStyle)));
    return createResult;
}

// A null corridor is logged as key -1, and the fake's own corridor is never changed here.
int FakeBrowser::RebuildCorridor(zoltCorridorPlace* rebuilt, LONG elementKey)
{
    journal.Add("browser.RebuildCorridor " + std::to_string(rebuilt ? rebuilt->GetKey() : -1) + " "
        + std::to_string(elementKey));
    return 1;
}

// The result is copied now, so changing foyerCreateResult afterwards does not reach this foyer,
// only the next one made.
std::unique_ptr<zoltFoyerPlace> FakePlaceFactory::NewFoyer()
{
    auto made = std::make_unique<FakeFoyer>(journal, "foyer", &foyer);
    made->createResult = foyerCreateResult;
    return made;
}

std::unique_ptr<zoltLobbyPlace> FakePlaceFactory::NewLobby()
{
    auto made = std::make_unique<FakeLobby>(journal, "lobby", &lobby);
    made->refusedKeys = refusedKeys;
    made->upperKeys = upperKeys;
    return made;
}

std::unique_ptr<zoltElevatorPlace> FakePlaceFactory::NewElevator()
{
    return std::make_unique<FakeElevator>(journal, "lift", &lift);
}

std::unique_ptr<zoltElevatorAnteroomPlace> FakePlaceFactory::NewElevatorAnteroom()
{
    auto made = std::make_unique<FakeElevatorAnteroom>(journal, "liftlobby", &liftLobby);
    made->initResult = liftLobbyInitResult;
    return made;
}

std::unique_ptr<zoltBrowserPlace> FakePlaceFactory::NewBrowser()
{
    auto made = std::make_unique<FakeBrowser>(journal, "browser", &browser);
    made->createResult = browserCreateResult;
    return made;
}

// Only the position is journaled, so tests find the leaf in pickedDoors instead.
void FakePlaceFactory::PickDoor(zoltProp* leaf, const D3DVECTOR& userPosition)
{
    pickedDoors.push_back(leaf);
    journal.Add("doors.PickDoor " + FakePlacePosition(userPosition.x, userPosition.y, userPosition.z));
}

}
