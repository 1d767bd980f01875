/*
 * Plain storage for one look, filled through its setters. The fields are set independently, so
 * whoever fills the record keeps id and pictures matching.
 */
#include "game/model/MonsterData.h"

#include <utility>

namespace game {

const std::optional<std::string>& MonsterData::monsterId() const {
    return monsterId_;
}
void MonsterData::setMonsterId(std::optional<std::string> value) {
    monsterId_ = std::move(value);
}

const ArtClass* MonsterData::monsterImageClass() const {
    return monsterImageClass_;
}
// Stores the pointer only; the art object must outlive this record.
void MonsterData::setMonsterImageClass(const ArtClass* value) {
    monsterImageClass_ = value;
}

const ArtClass* MonsterData::monsterFreozenImageClass() const {
    return monsterFreozenImageClass_;
}
void MonsterData::setMonsterFreozenImageClass(const ArtClass* value) {
    monsterFreozenImageClass_ = value;
}

} // namespace game
