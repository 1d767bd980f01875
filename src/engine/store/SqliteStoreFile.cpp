#include "engine/store/SqliteStoreFile.h"

#include "engine/store/SqliteCheckpointer.h"
#include "engine/store/SqliteFileOpening.h"
#include "engine/store/SqliteScoresTable.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace engine::sqlite {

void keepSpare(Changes::node_type node, SpareChanges& spares) {
    if (spares.size() < MAX_SPARE_CHANGES) {
        node.mapped().reset();
        spares.push_back(std::move(node));
    }
}

void putOver(Changes& older, Changes& newer, SpareChanges& spares) {
    while (!newer.empty()) {
        auto put = older.insert(newer.extract(newer.begin()));
        if (!put.inserted) {
            put.position->second = std::move(put.node.mapped());
            keepSpare(std::move(put.node), spares);
        }
    }
}
void putOver(ScoreBoards& older, ScoreBoards newer) {
    newer.merge(older);
    older = std::move(newer);
}

StoreFile::StoreFile(std::string path, FileStart start, Database db, std::map<std::string, StoreValue> values,
                     ScoreBoards boards)
    : path_(std::move(path)), everything_(std::move(values)), everyBoard_(std::move(boards)) {
    if (start == FileStart::Open && db) {
        adopt(std::move(db));
    } else if (start == FileStart::New) {
        toBeMade_ = true;
    } else {
        failing_ = true;
    }
}

StoreFile::~StoreFile() = default;

void StoreFile::write(Changes& changes, ScoreBoards boards) {
    if (toBeMade_) {
        toBeMade_ = false;
        make();
    }
    for (const auto& [key, value] : changes) {
        if (value) {
            everything_.insert_or_assign(key, *value);
        } else {
            everything_.erase(key);
        }
    }
    for (const auto& [board, entries] : boards) {
        everyBoard_.insert_or_assign(board, entries);
    }
    putOver(unwritten_, changes, sparesWritten_);
    putOver(unwrittenBoards_, std::move(boards));
    if (!unwritten_.empty() || !unwrittenBoards_.empty()) {
        const Written written = commit(unwritten_, unwrittenBoards_);
        if (written.values) {
            while (!unwritten_.empty()) {
                keepSpare(unwritten_.extract(unwritten_.begin()), sparesWritten_);
            }
        }
        if (written.boards) {
            unwrittenBoards_.clear();
        }
    }
    keepsChanges_ = !unwritten_.empty() || !unwrittenBoards_.empty();
}

UnsavedChanges StoreFile::unsaved() const {
    return {path_, unwritten_.size(), unwrittenBoards_.size(), lastFailure_};
}

void StoreFile::handBack() {
    for (Changes::node_type& node : sparesWritten_) {
        if (sparesReturned_.size() < MAX_SPARE_CHANGES) {
            sparesReturned_.push_back(std::move(node));
        }
    }
    sparesWritten_.clear();
}

void StoreFile::takeSpares(SpareChanges& spares) {
    while (!sparesReturned_.empty() && spares.size() < MAX_SPARE_CHANGES) {
        spares.push_back(std::move(sparesReturned_.back()));
        sparesReturned_.pop_back();
    }
}

StoreFile::Written StoreFile::commit(const Changes& changes, const ScoreBoards& boards) {
    if (!db_ && !reopen()) {
        return {};
    }
    bool boardsWritten = false;
    std::optional<Failure> failure = writeAll(changes, boards, boardsWritten);
    if (failure && isCorruption(failure->code)) {
        failure = startAfresh(*failure, boardsWritten);
        if (!failure) {
            return {true, boardsWritten};
        }
    }
    if (failure) {
        lastFailure_ = failure->message;
        if (!failing_) {
            diagnostics_.push_back("cannot save the game to " + path_ + ": " + failure->message +
                                   "; the changes stay in memory and are written with the next save");
        }
        failing_ = true;
        return {};
    }
    if (failing_) {
        diagnostics_.push_back("saving the game to " + path_ +
                               " works again; every change kept in memory is written");
    }
    failing_ = false;
    return {true, boardsWritten};
}

bool StoreFile::adopt(Database db) {
    db_ = std::move(db);
    if (prepare(insert_, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)") &&
        prepare(delete_, "DELETE FROM entries WHERE key = ?1") && prepare(begin_, "BEGIN IMMEDIATE") &&
        prepare(commit_, "COMMIT") && prepare(rollback_, "ROLLBACK") &&
        prepare(scoresSavepoint_, "SAVEPOINT scores_write") &&
        prepare(scoresRollback_, "ROLLBACK TO scores_write") &&
        prepare(scoresRelease_, "RELEASE scores_write")) {
        prepareScores();
        // The journal's checkpoints move from the saves to the checkpointer's thread.
        std::string pageSize;
        const int page =
            !pragmaAnswer(db_.get(), "PRAGMA page_size", pageSize) ? std::atoi(pageSize.c_str()) : 0;
        checkpointPages_ = std::max(1, WAL_CHECKPOINT_BYTES / std::max(page, 512));
        checkpointNowPages_ = std::max(2, WAL_CHECKPOINT_NOW_BYTES / std::max(page, 512));
        checkpointer_ = std::make_unique<Checkpointer>(path_);
        sqlite3_wal_hook(db_.get(), &StoreFile::journalGrew, this);
        return true;
    }
    lastFailure_ = sqlite3_errmsg(db_.get());
    if (!failing_) {
        diagnostics_.push_back("cannot prepare the saved game " + path_ + ": " + lastFailure_ +
                               "; the changes stay in memory and every save tries again");
    }
    close();
    failing_ = true;
    return false;
}

bool StoreFile::prepareScores() {
    if (prepare(insertScore_, "INSERT INTO scores (board, score, time, sequence) VALUES (?1, ?2, ?3, ?4)") &&
        prepare(clearBoard_, "DELETE FROM scores WHERE board = ?1")) {
        return true;
    }
    insertScore_.reset();
    clearBoard_.reset();
    return false;
}

int StoreFile::journalGrew(void* context, sqlite3* db, const char* name, int pages) {
    auto* self = static_cast<StoreFile*>(context);
    if (pages >= self->checkpointNowPages_) {
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= self->checkpointPages_) {
        self->checkpointer_->request();
    }
    return SQLITE_OK;
}

void StoreFile::close() {
    checkpointer_.reset();
    scoresSavepoint_.reset();
    scoresRollback_.reset();
    scoresRelease_.reset();
    insert_.reset();
    delete_.reset();
    insertScore_.reset();
    clearBoard_.reset();
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    db_.reset();
}

void StoreFile::make() {
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    OpenResult opened = openAndRead(path_);
    for (std::string& report : opened.reports) {
        diagnostics_.push_back(std::move(report));
    }
    if (opened.state == OpenState::Ready && adopt(std::move(opened.db))) {
        return;
    }
    if (opened.state != OpenState::Ready) {
        lastFailure_ = opened.failure.message;
    }
    if (!failing_) {
        diagnostics_.push_back(
            (opened.state == OpenState::ReadOnly
                 ? "the saved game " + path_ + " can be read but not written (" + opened.failure.message + ")"
                 : "cannot open the saved game " + path_ + ": " + opened.failure.message) +
            "; progress cannot be saved; the game goes on and every save tries again");
    }
    failing_ = true;
}

bool StoreFile::reopen() {
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    OpenResult opened = openAndRead(path_);
    if (opened.state != OpenState::Ready) {
        lastFailure_ = opened.failure.message;
        return false;
    }
    for (std::string& report : opened.reports) {
        diagnostics_.push_back(std::move(report));
    }
    return adopt(std::move(opened.db));
}

std::optional<Failure> StoreFile::startAfresh(const Failure& damage, bool& boardsWritten) {
    close();
    const std::string aside = unusedAsideName(path_);
    std::string error;
    if (!moveAside(path_, aside, error)) {
        return Failure{damage.code, damage.message + "; it cannot be moved aside: " + error};
    }
    diagnostics_.push_back("the saved game " + path_ + " is damaged (" + damage.message +
                           "); it is kept as " + aside +
                           " and everything this game holds is written to a new saved game");
    OpenResult opened = openAndRead(path_);
    if (opened.state != OpenState::Ready || !adopt(std::move(opened.db))) {
        return Failure{opened.failure.code, "a new saved game cannot be made: " + opened.failure.message};
    }
    Changes everything;
    for (const auto& [key, value] : everything_) {
        everything.emplace(key, value);
    }
    return writeAll(everything, everyBoard_, boardsWritten);
}

bool StoreFile::prepare(Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return code == SQLITE_OK;
}

int StoreFile::runOnce(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return code;
}

std::optional<Failure> StoreFile::writeAll(const Changes& changes, const ScoreBoards& boards,
                                           bool& boardsWritten) {
    std::optional<Failure> failure = writeInTransaction(changes, boards, boardsWritten);
    if (failure && sqlite3_get_autocommit(db_.get()) == 0) {
        runOnce(rollback_.get());
    }
    return failure;
}

std::optional<Failure> StoreFile::stepOnce(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    // The message belongs to this step; reading it after the reset could lose it.
    std::optional<Failure> failure;
    if (code != SQLITE_DONE) {
        failure = failureOf(db_.get(), code);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return failure;
}

std::optional<Failure> StoreFile::writeBoards(const ScoreBoards& boards) {
    for (const auto& [board, entries] : boards) {
        sqlite3_bind_text(clearBoard_.get(), 1, board.data(), static_cast<int>(board.size()), SQLITE_STATIC);
        if (auto failure = stepOnce(clearBoard_.get())) {
            return failure;
        }
        for (const ScoreEntry& entry : entries) {
            sqlite3_stmt* insert = insertScore_.get();
            sqlite3_bind_text(insert, 1, board.data(), static_cast<int>(board.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert, 2, entry.score);
            sqlite3_bind_double(insert, 3, entry.timeMs);
            sqlite3_bind_int64(insert, 4, entry.sequence);
            if (auto failure = stepOnce(insert)) {
                return failure;
            }
        }
    }
    return std::nullopt;
}

StoreFile::ScoresWritten StoreFile::writeScores(const ScoreBoards& boards,
                                                const std::optional<std::string>& refusedBefore) {
    ScoresWritten result;
    const auto fails = [&](const Failure& failure) {
        // The disk or the database itself: the whole write fails, and is tried again as a whole.
        return isAccessFault(failure.code) || isCorruption(failure.code) ||
               sqlite3_get_autocommit(db_.get()) != 0;
    };
    if (int code = runOnce(scoresSavepoint_.get()); code != SQLITE_DONE) {
        result.failure = failureOf(db_.get(), code);
        return result;
    }
    std::optional<std::string> refusal = refusedBefore;
    if (!refusal) {
        std::optional<Failure> failure;
        if (!insertScore_ && !prepareScores()) {
            failure = failureOf(db_.get(), sqlite3_errcode(db_.get()));
        } else {
            failure = writeBoards(boards);
        }
        if (!failure) {
            runOnce(scoresRelease_.get());
            result.written = true;
            scoresFailing_ = false;
            return result;
        }
        if (sqlite3_get_autocommit(db_.get()) != 0 && !isAccessFault(failure->code) &&
            !isCorruption(failure->code)) {
            result.tookItBack = failure->message;
            return result;
        }
        if (fails(*failure)) {
            result.failure = failure;
            return result;
        }
        runOnce(scoresRollback_.get());
        refusal = failure->message;
    }
    // The table refused the scores: it goes aside, and every board the store holds goes into a new one.
    ScoresAside aside = moveScoresAside(db_.get());
    std::optional<Failure> failure = aside.failure;
    if (!failure && !prepareScores()) {
        failure = failureOf(db_.get(), sqlite3_errcode(db_.get()));
    }
    if (!failure) {
        failure = writeBoards(everyBoard_);
    }
    if (failure && fails(*failure)) {
        result.failure = failure;
        return result;
    }
    if (failure) {
        runOnce(scoresRollback_.get());
        runOnce(scoresRelease_.get());
        lastFailure_ = "the scores table cannot be used: " + *refusal;
        if (!scoresFailing_) {
            result.report = scoresNotMovedReport(path_, *refusal, *failure);
        }
        scoresFailing_ = true;
        return result;
    }
    runOnce(scoresRelease_.get());
    result.written = true;
    if (!aside.keptAs.empty()) {
        result.report = scoresMovedAsideReport(path_, *refusal, aside.keptAs);
    }
    scoresFailing_ = false;
    return result;
}

std::optional<Failure> StoreFile::writeInTransaction(const Changes& changes, const ScoreBoards& boards,
                                                     bool& boardsWritten) {
    // A scores table whose refusal took the whole transaction back with it goes aside first in the second
    // round, before any score is written again.
    std::optional<std::string> tookItBack;
    for (int round = 0;; ++round) {
        int code = runOnce(begin_.get());
        if (code != SQLITE_DONE) {
            return failureOf(db_.get(), code);
        }
        for (const auto& [key, value] : changes) {
            sqlite3_stmt* statement = value ? insert_.get() : delete_.get();
            std::string_view kind;
            std::string text;
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                kind = value->storedKind();
                text = value->storedText();
                sqlite3_bind_text(statement, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            if (auto failure = stepOnce(statement)) {
                return failure;
            }
        }
        std::optional<std::string> report;
        boardsWritten = true;
        if (!boards.empty() || tookItBack) {
            ScoresWritten scores = writeScores(boards, tookItBack);
            if (scores.failure) {
                return scores.failure;
            }
            if (scores.tookItBack) {
                if (round > 0) {
                    return Failure{SQLITE_ERROR, *scores.tookItBack};
                }
                tookItBack = scores.tookItBack;
                continue;
            }
            boardsWritten = scores.written;
            report = std::move(scores.report);
        }
        code = sqlite3_step(commit_.get());
        std::optional<Failure> failure;
        if (code != SQLITE_DONE) {
            failure = failureOf(db_.get(), code);
        }
        sqlite3_reset(commit_.get());
        if (!failure && report) {
            diagnostics_.push_back(std::move(*report));
        }
        return failure;
    }
}

} // namespace engine::sqlite
