// The selection carousels of the main menu: page through 3D models one at a time with
// wrap-around, show the shown entry's stats as filled bars, and pick one.
//
// CharacterSelection is the shared base: it loads the models once (on the first enable),
// keeps them under parentObj, and shows the one of currentCharacter. RobotSelection,
// BikeSelection and FoxSelection say where the models come from ("Shop/Characters",
// "Shop/Bikes", "Shop/Fox"), which records describe them, which bars they fill and where
// a choice goes. Paging runs over the number of records, not of models: an entry without
// a model shows none, and with no records at all nothing is shown and nothing can be chosen.
#pragma once

#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/ui/graphics.h"
#include "progress/game_data.h"

namespace bw {

class CharacterSelection : public Component {
public:
    bool characterInitilized = false;
    int totalNoOfCharacter = 3;  ///< replaced by the record count at each enable
    int currentCharacter = 0;
    Ref<GameObject> selectButton;
    Ref<GameObject> parentObj;

    /// Makes one inactive instance of each template under parentObj, at its origin.
    virtual void CacheCharacter(const std::vector<TemplateRef>& templates);
    /// Shows the model of currentCharacter alone, then its record and bars.
    virtual void TurnOnCharacterAccordingly();
    /// Fetches the current record and shows the choose button.
    virtual void SetUIAccording() = 0;
    /// Fills the bars from the current record.
    virtual void FillDescriptionAccording() = 0;
    /// Hides every model.
    virtual void ResetALLCharacters();
    /// Passes currentCharacter to the carousel's choice operation of MainUIHandler.
    virtual void OnSelect() = 0;
    /// The templates of the carousel's resource folder (none, logged, when it fails).
    virtual std::vector<TemplateRef> LoadALLCharacters() = 0;

    /// Next entry, after the last one the first.
    void OnNextClick();
    /// Previous entry, before the first one the last.
    void OnPreviousClick();

    /// The cached model instances, by template index (empty where one failed).
    const std::vector<Ref<GameObject>>& models() const { return characters; }

    static void describe(Describe<CharacterSelection>& d);

protected:
    /// Loads and caches the models the first time, then shows the current one.
    void on_enable() override;
    void on_disable() final;
    /// Whether currentCharacter names one of `record_count` records.
    bool has_record(int record_count) const {
        return currentCharacter >= 0 && currentCharacter < record_count;
    }
    /// Shows the choose button when the current entry has a record, else hides it.
    void show_select_button(bool has);
    /// Every template of a resource folder; a load error is logged and gives none.
    std::vector<TemplateRef> load_models(const char* folder);
    /// The store key of the entry chosen last (opened on at the first enable); none: 0.
    virtual const char* remembered_key() const { return nullptr; }

    std::vector<Ref<GameObject>> characters;
};

class RobotSelection : public CharacterSelection {
public:
    RobotModelFly model;
    Ref<Image> healthFillImage;
    Ref<Image> staminaFillImage;
    Ref<Image> healthRecoveryFillImage;
    Ref<Image> staminaRecoveryFillImage;

    void SetUIAccording() override;
    void FillDescriptionAccording() override;
    void OnSelect() override;
    std::vector<TemplateRef> LoadALLCharacters() override;

    static void describe(Describe<RobotSelection>& d);

protected:
    /// Record count, the base step, then interstitial 2.
    void on_enable() override;
    const char* remembered_key() const override;
};

class BikeSelection : public CharacterSelection {
public:
    BikeModel bikeModel;
    Ref<Image> accelerationFillImage;
    Ref<Image> brakingPowerFillImage;
    Ref<Image> topSpeedFillImage;
    Ref<Image> handlingFillImage;

    void SetUIAccording() override;
    void FillDescriptionAccording() override;
    void OnSelect() override;
    std::vector<TemplateRef> LoadALLCharacters() override;

    static void describe(Describe<BikeSelection>& d);

protected:
    /// Record count, the base step, then interstitial 3.
    void on_enable() override;
    const char* remembered_key() const override;
};

/// The fox carousel: its bars are left as authored.
class FoxSelection : public CharacterSelection {
public:
    CharacterModel characterModel;
    Ref<Image> accelerationFillImage;
    Ref<Image> brakingPowerFillImage;
    Ref<Image> topSpeedFillImage;
    Ref<Image> handlingFillImage;

    void SetUIAccording() override;
    void FillDescriptionAccording() override {}
    void OnSelect() override;
    std::vector<TemplateRef> LoadALLCharacters() override;

    static void describe(Describe<FoxSelection>& d);

protected:
    /// Record count, the base step, then interstitial 8.
    void on_enable() override;
};

/// Placing helpers.
class CustomUtliity {
public:
    /// Sets the object's position and rotation (Euler degrees) relative to its parent.
    static void SetLocalPosition(GameObject* object, Vec3 position, Vec3 rotation);
};

}  // namespace bw
