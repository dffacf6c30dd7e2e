#include "BuildPlan.h"

std::vector<BuildStep> PlanBuild(const CMenuData& model, size_t maxDepth) {
    // One frame per submenu level; a file nested tens of thousands of levels
    // deep needs no deeper stack than a flat one.
    struct Frame {
        const CMenuData* model;
        size_t pos;
    };
    std::vector<BuildStep> steps;
    steps.reserve(model.Count() + 1); // all of a flat file
    std::vector<Frame> frames{{&model, 0}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        if (frame.pos >= frame.model->Count()) {
            const CMenuData* done = frame.model;
            frames.pop_back();
            if (!frames.empty())
                steps.push_back({BuildStep::Kind::Close, EntryKind::Submenu, TString(done->Name()),
                                 TString(done->Target())});
            continue;
        }
        const size_t pos = frame.pos++;
        const CItem* item = frame.model->Item(pos);
        if (!item)
            continue;
        const CMenuData* submodel = frame.model->Menu(pos);
        const EntryKind kind = ClassifyEntry(submodel != nullptr, item->Name(), item->Target());
        if (kind == EntryKind::Submenu) {
            if (frames.size() > maxDepth) {
                steps.push_back({BuildStep::Kind::Overflow, kind, TString(), TString()});
            } else {
                steps.push_back({BuildStep::Kind::Open, kind, TString(), TString()});
                frames.push_back({submodel, 0}); // `frame` is not used after this
            }
        } else if (kind != EntryKind::Skipped) {
            steps.push_back({BuildStep::Kind::Entry, kind, TString(item->Name()),
                             kind == EntryKind::Title ? TString() : TString(item->Target())});
        }
    }
    return steps;
}
