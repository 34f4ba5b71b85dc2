/*
 * Runs the menu carousels: one index, currentCharacter, picks both the model to show and the
 * record that describes it. Enabling a carousel sets the record count, loads the models if that
 * has not been done, and shows the current entry; paging changes the index and goes through the
 * same display step. The derived classes supply the folder, the records and the target of a
 * choice. Their on_enable must set totalNoOfCharacter before calling the base, which checks the
 * index against it.
 */
#include "menus/character_selection.h"

#include "menus/main_ui_handler.h"
#include "menus/menu_records.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "platform/store/prefs.h"
#include "progress/persistent_keys.h"

namespace bw {

void CustomUtliity::SetLocalPosition(GameObject* object, Vec3 position, Vec3 rotation) {
    // A null object is ignored, so callers need not test for one.
    if (!object) return;
    object->transform().set_local_position(position);
    object->transform().set_local_euler_angles(rotation);
}

void CharacterSelection::describe(Describe<CharacterSelection>& d) {
    d.field("characterInitilized", &CharacterSelection::characterInitilized)
        .field("totalNoOfCharacter", &CharacterSelection::totalNoOfCharacter)
        .field("currentCharacter", &CharacterSelection::currentCharacter)
        .field("selectButton", &CharacterSelection::selectButton)
        .field("parentObj", &CharacterSelection::parentObj)
        .method("TurnOnCharacterAccordingly", &CharacterSelection::TurnOnCharacterAccordingly)
        .method("ResetALLCharacters", &CharacterSelection::ResetALLCharacters)
        .method("OnSelect", &CharacterSelection::OnSelect)
        .method("OnNextClick", &CharacterSelection::OnNextClick)
        .method("OnPreviousClick", &CharacterSelection::OnPreviousClick);
}

// The stored index is read only on the first enable; later enables stay on the entry last shown.
// Whatever its source, the index is checked before use: a stored 5 with only 4 records falls back
// to 0. The initialized flag is set even when loading gave no models, so a failed load is not
// tried again on the next enable.
void CharacterSelection::on_enable() {
    if (!characterInitilized) {
        CacheCharacter(LoadALLCharacters());
        characterInitilized = true;
        // A new main menu opens on the entry the player chose last, in this run or before.
        if (const char* key = remembered_key())
            currentCharacter = Prefs::of(engine()).get_int(key, currentCharacter);
    }
    // The record count may have changed since the entry was last shown.
    if (!has_record(totalNoOfCharacter)) currentCharacter = 0;
    TurnOnCharacterAccordingly();
}

// Models hang under parentObj, which need not be below this object, so they are hidden explicitly.
void CharacterSelection::on_disable() {
    if (characterInitilized) ResetALLCharacters();
}

std::vector<TemplateRef> CharacterSelection::load_models(const char* folder) {
    std::string error;
    std::vector<TemplateRef> templates = engine().resources().load_folder(folder, &error);
    // Any error text discards the whole list, including templates that did load.
    if (!error.empty()) {
        debug_log().error(type_name() + ": " + error);
        return {};
    }
    return templates;
}

// The list gets its full size first, so a failed template leaves an empty slot instead of shifting
// the rest. With three templates and the second failing, index 2 still shows the third model
// beside the third record.
void CharacterSelection::CacheCharacter(const std::vector<TemplateRef>& templates) {
    characters.assign(templates.size(), Ref<GameObject>());
    Transform* parent = parentObj ? &parentObj->transform() : nullptr;
    for (size_t i = 0; i < templates.size(); ++i) {
        if (!templates[i]) continue;
        std::string error;
        GameObject* model = engine().resources().instantiate(*templates[i], parent, &error);
        if (!model) {
            debug_log().error(type_name() + ": " + error);
            continue;
        }
        // Instances stay hidden until TurnOnCharacterAccordingly picks one.
        model->set_active(false);
        // Clears position and rotation only; the scale stays as the template has it.
        CustomUtliity::SetLocalPosition(model, Vec3(), Vec3());
        characters[i] = Ref<GameObject>(model);
    }
}

void CharacterSelection::TurnOnCharacterAccordingly() {
    // The previously shown index is not kept, so every model is hidden before one is shown.
    ResetALLCharacters();
    // An entry without a model (fewer templates than records) shows none, and so does a
    // carousel without records.
    if (has_record(totalNoOfCharacter) && static_cast<size_t>(currentCharacter) < characters.size())
        if (GameObject* model = characters[static_cast<size_t>(currentCharacter)].get())
            model->set_active(true);
    // This must come before the bars are filled: it stores the record that
    // FillDescriptionAccording reads.
    SetUIAccording();
    FillDescriptionAccording();
}

void CharacterSelection::ResetALLCharacters() {
    for (const Ref<GameObject>& model : characters)
        if (model) model->set_active(false);
}

void CharacterSelection::OnNextClick() {
    // With 3 entries, 1 goes to 2 and 2 wraps to 0. With none the comparison fails and the index
    // is 0.
    currentCharacter = currentCharacter + 1 < totalNoOfCharacter ? currentCharacter + 1 : 0;
    TurnOnCharacterAccordingly();
}

// With 3 entries, 0 wraps to 2 and 2 goes to 1.
void CharacterSelection::OnPreviousClick() {
    // With no entries there is no last one to go to: stay at 0.
    if (currentCharacter <= 0)
        currentCharacter = totalNoOfCharacter > 0 ? totalNoOfCharacter - 1 : 0;
    else
        currentCharacter = currentCharacter - 1;
    TurnOnCharacterAccordingly();
}

void CharacterSelection::show_select_button(bool has) {
    if (selectButton) selectButton->set_active(has);
}

namespace {

// An unset bar is skipped; the amount is written without clamping.
void fill(const Ref<Image>& bar, float amount) {
    if (Image* image = bar.get()) image->fillAmount = amount;
}

}  // namespace

// Characters.

void RobotSelection::describe(Describe<RobotSelection>& d) {
    d.base<CharacterSelection>()
        .field("model", &RobotSelection::model)
        .field("healthFillImage", &RobotSelection::healthFillImage)
        .field("staminaFillImage", &RobotSelection::staminaFillImage)
        .field("healthRecoveryFillImage", &RobotSelection::healthRecoveryFillImage)
        .field("staminaRecoveryFillImage", &RobotSelection::staminaRecoveryFillImage);
}

const char* RobotSelection::remembered_key() const {
    return keys::kLastEngineer;
}

// Without records the count is 0, which leaves the carousel empty. The interstitial is requested
// on every enable, after the entry has been set up.
void RobotSelection::on_enable() {
    GameManager* records = menu_records();
    totalNoOfCharacter = records ? records->GetALLRobotsCount() : 0;
    CharacterSelection::on_enable();
    Services::of(engine()).ads_show_interstitial(2);
}

// The folder's order has to match the record order, because one index selects from both.
std::vector<TemplateRef> RobotSelection::LoadALLCharacters() {
    return load_models("Shop/Characters");
}

// The count is asked for again here, so the fetch is guarded by the current records and not by the
// total taken at enable. Without a record the model is reset to defaults, so the bars do not keep
// the previous entry's values.
void RobotSelection::SetUIAccording() {
    GameManager* records = menu_records();
    bool has = records && has_record(records->GetALLRobotsCount());
    model = has ? records->GetRobot(currentCharacter) : RobotModelFly{};
    show_select_button(has);
}

void RobotSelection::FillDescriptionAccording() {
    fill(healthFillImage, model.health);
    fill(staminaFillImage, model.stamina);
    fill(healthRecoveryFillImage, model.healthRecovery);
    fill(staminaRecoveryFillImage, model.staminaRecovery);
}

// Sends the index, not the record, and does nothing without a handler. The index is not checked
// here; SetUIAccording hides the choose button when the entry has no record.
void RobotSelection::OnSelect() {
    if (MainUIHandler* handler = MainUIHandler::Instance())
        handler->robotSelection_SelectRobot(currentCharacter);
}

// Vehicles.

void BikeSelection::describe(Describe<BikeSelection>& d) {
    d.base<CharacterSelection>()
        .field("bikeModel", &BikeSelection::bikeModel)
        .field("accelerationFillImage", &BikeSelection::accelerationFillImage)
        .field("brakingPowerFillImage", &BikeSelection::brakingPowerFillImage)
        .field("topSpeedFillImage", &BikeSelection::topSpeedFillImage)
        .field("handlingFillImage", &BikeSelection::handlingFillImage);
}

// The base reads this key once, when the models are first loaded.
const char* BikeSelection::remembered_key() const {
    return keys::kLastVehicle;
}

// The count is refreshed on each enable, so records added or removed since the last one change
// where paging wraps.
void BikeSelection::on_enable() {
    GameManager* records = menu_records();
    totalNoOfCharacter = records ? records->GetAllBikesCount() : 0;
    CharacterSelection::on_enable();
    Services::of(engine()).ads_show_interstitial(3);
}

std::vector<TemplateRef> BikeSelection::LoadALLCharacters() {
    return load_models("Shop/Bikes");
}

void BikeSelection::SetUIAccording() {
    GameManager* records = menu_records();
    bool has = records && has_record(records->GetAllBikesCount());
    // A default record replaces the old one when the index has none, keeping stale stats off the
    // bars.
    bikeModel = has ? records->GetBike(currentCharacter) : BikeModel{};
    show_select_button(has);
}

// Relies on SetUIAccording having stored bikeModel for the current index.
void BikeSelection::FillDescriptionAccording() {
    fill(accelerationFillImage, bikeModel.acceleration);
    fill(brakingPowerFillImage, bikeModel.brakingPower);
    fill(topSpeedFillImage, bikeModel.topSpeed);
    fill(handlingFillImage, bikeModel.handling);
}

void BikeSelection::OnSelect() {
    if (MainUIHandler* handler = MainUIHandler::Instance())
        handler->bikeSelection_CharacterSelect(currentCharacter);
}

// Fox characters.

void FoxSelection::describe(Describe<FoxSelection>& d) {
    d.base<CharacterSelection>()
        .field("characterModel", &FoxSelection::characterModel)
        .field("accelerationFillImage", &FoxSelection::accelerationFillImage)
        .field("brakingPowerFillImage", &FoxSelection::brakingPowerFillImage)
        .field("topSpeedFillImage", &FoxSelection::topSpeedFillImage)
        .field("handlingFillImage", &FoxSelection::handlingFillImage);
}

// There is no remembered key for this carousel, so its first enable opens on the value
// currentCharacter already holds, or on 0 if that has no record.
void FoxSelection::on_enable() {
    GameManager* records = menu_records();
    totalNoOfCharacter = records ? records->GetAllFoxesCount() : 0;
    CharacterSelection::on_enable();
    Services::of(engine()).ads_show_interstitial(8);
}

std::vector<TemplateRef> FoxSelection::LoadALLCharacters() {
    return load_models("Shop/Fox");
}

// The record is stored in characterModel but reaches no bar, since FillDescriptionAccording is
// empty here; on screen only the choose button depends on this step.
void FoxSelection::SetUIAccording() {
    GameManager* records = menu_records();
    bool has = records && has_record(records->GetAllFoxesCount());
    characterModel = has ? records->GetFox(currentCharacter) : CharacterModel{};
    show_select_button(has);
}

// As in the other carousels, the handler receives the bare index, which counts within the fox
// records only.
void FoxSelection::OnSelect() {
    if (MainUIHandler* handler = MainUIHandler::Instance())
        handler->foxSelection_CharacterSelect(currentCharacter);
}

}  // namespace bw
