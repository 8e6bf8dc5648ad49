// The pet's facts: name (renamed once), level, fullness and intimacy, its picture and
// what it wears; a command list to feed it, do tricks, take off its accessory, hatch it
// back, evolve it or switch its auto-feeding. Feeding asks first in a box that does not
// block; while that box is open the window listens to nothing else.
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UIEditCtrl2;
class UINoneVisibleButton;
class UINormalMB;
struct UIWindowRect;

class UIPetInfoWnd : public UIFrameWnd {
public:
    // Ids of the command list's entries.
    enum {
        PETCMD_FEED = 456,
        PETCMD_PERFORM = 457,
        PETCMD_UNEQUIP = 458,
        PETCMD_RETURN = 459,
        PETCMD_EVOLVE = 460,
        PETCMD_AUTOFEED = 461,
    };

    UIPetInfoWnd() = default;
    // A confirmation box still open goes too.
    ~UIPetInfoWnd() override;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // The fullness and intimacy texts' messages; the intimacy's depends on the player's
    // displayed job.
    static int FullnessMessage(int fullness);
    static int IntimacyMessage(int intimacy, int displayJob);
    // Jobs whose picture and command box are shown.
    static bool IsShownPetJob(int job);

    UIWindowRect* GetBoundRect() const { return m_rect; }
    UINormalMB* GetConfirmBox() const { return m_confirmBox; }
    UIEditCtrl2* GetNameInput() const { return m_nameInput; }
    UIBitmapButton* GetRenameButton() const { return m_renameButton; }

private:
    void OnCommand(int command, std::intptr_t b);
    void OnListChoice(int id, std::intptr_t value);
    void Rename();
    void OpenCommandList();
    void AskToFeed();

    UIEditCtrl2* m_nameInput = nullptr;
    UIWindowRect* m_rect = nullptr;
    UIBitmapButton* m_renameButton = nullptr;
    UINoneVisibleButton* m_commandArea = nullptr;
    UINormalMB* m_confirmBox = nullptr;
};
