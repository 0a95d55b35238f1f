// The X-file grammar over either lexer:
//   template Name { <GUID> members [restriction] }
//     member: TYPE name; | array TYPE name[dim]...; with dim a number or an earlier member
//     restriction: [...] (open) or [Name <GUID>, ...] (these templates only)
//   Template [name] { [<GUID>] values children }
//     child: a data object, or a reference { name [<GUID>] } or { <GUID> }
// Work is bounded by the input: an array may not claim more values than bytes are left,
// objects nest at most kMaxObjectDepth deep, and every instance of a template read costs
// one unit of a budget proportional to the input's size.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>

#include "binary_lexer.h"
#include "parser.h"
#include "text_lexer.h"

namespace dxfile_internal {
namespace {

// Turns a file body into templates and data objects by recursive descent, looking one token ahead.
// The two entry points at the end pick a lexer and run a Parser over it: one accepts templates
// only and commits them as a whole, the other builds a Document and keeps the top-level objects
// read before an error. A template must come before its first use, because ParseTemplate works out
// the layout that ReadInstance later follows to pack an object's values. The parsing methods share
// the lexer's position and budget_, so they must run in file order.
constexpr int kMaxObjectDepth = 128;
// With 8 units per byte and 4096 on top, an input of 1000 bytes may read 12096 template instances;
// the fixed part gives very small inputs some room.
constexpr std::uint64_t kInstancesPerInputByte = 8;
constexpr std::uint64_t kInstancesExtra = 4096;
// 2^40 lies far above any 32-bit count, so a capped product still compares as too large, while the
// sum of two capped values stays well inside 64 bits.
constexpr std::uint64_t kMinBytesCap = std::uint64_t(1) << 40;

// None covers tokens that name no primitive, Void among them. ParseTemplate then accepts the token
// only if it is the name of a known template.
Primitive PrimitiveOf(TokenKind kind) {
    switch (kind) {
    case TokenKind::Word:
        return Primitive::Word;
    case TokenKind::Dword:
        return Primitive::Dword;
    case TokenKind::Float:
        return Primitive::Float;
    case TokenKind::Double:
        return Primitive::Double;
    case TokenKind::Char:
        return Primitive::Char;
    case TokenKind::Uchar:
        return Primitive::Uchar;
    case TokenKind::Sword:
        return Primitive::Sword;
    case TokenKind::Sdword:
        return Primitive::Sdword;
    case TokenKind::Lpstr:
    case TokenKind::Unicode:
    case TokenKind::Cstring:
        return Primitive::String;
    default:
        return Primitive::None;
    }
}

// An object's or a reference's name: a name, or a text word that happens to be a keyword.
bool IsObjectName(const Token& t) {
    // The comparison relies on TokenKind listing the keyword kinds from Template onwards; a new
    // kind placed after Template that carries text would also pass as a name here.
    return t.kind == TokenKind::Name || (t.kind >= TokenKind::Template && !t.text.empty());
}

// A whole number in a template: a binary integer, or a text number without sign or point.
bool TokenCount(const Token& t, std::uint32_t* value) {
    if (t.kind == TokenKind::Integer) {
        *value = t.integer;
        return true;
    }
    if (t.kind != TokenKind::Number || t.isFloat) {
        return false;
    }
    // from_chars into an unsigned type takes no sign and reports overflow, so "16" gives 16 while
    // "-1" and "4294967296" fail. The test against stop refuses a number that is only partly
    // consumed.
    const char* stop = t.text.data() + t.text.size();
    const auto [end, error] = std::from_chars(t.text.data(), stop, *value);
    return error == std::errc() && end == stop;
}

std::uint64_t SaturatingMultiply(std::uint64_t a, std::uint64_t b) {
    // Dividing first keeps a * b from wrapping: 2^20 times 2^21 is caught because 2^21 exceeds
    // 2^40 / 2^20. A zero on either side gives 0, even when the other side is already capped.
    if (a != 0 && b > kMinBytesCap / a) {
        return kMinBytesCap;
    }
    return std::min(a * b, kMinBytesCap);
}

template <class Lexer> class Parser {
public:
    Parser(Lexer& lexer, TemplateSet& templates, Document* document, std::size_t inputBytes)
        : lexer_(lexer), templates_(templates), document_(document),
          budget_(inputBytes * kInstancesPerInputByte + kInstancesExtra) {}

    // Peek leaves the deciding token in place, so ParseTemplate and ParseObject each start by
    // consuming it. Input with nothing but separators, or nothing at all, succeeds.
    HRESULT Run() {
        for (;;) {
            const Token& t = lexer_.Peek();
            switch (t.kind) {
            case TokenKind::End:
                return DXFILE_OK;
            case TokenKind::Comma:
            case TokenKind::Semicolon:
                lexer_.Next();
                break;
            case TokenKind::Template: {
                const HRESULT result = ParseTemplate();
                if (FAILED(result)) return result;
                break;
            }
            case TokenKind::Name: {
                // Without a document there is nowhere to store objects, so a data object in a
                // templates-only body is an error. The check also lets the object methods below
                // use document_ without testing it.
                if (document_ == nullptr) return DXFILEERR_PARSEERROR;
                // These counts mark the state before the object. Nested objects and references
                // join the same two containers, so cutting back to the counts removes the whole
                // unfinished tree.
                const std::size_t objects = document_->objects.size();
                const std::size_t references = document_->references.size();
                const DataObject* made = nullptr;
                const HRESULT result = ParseObject(1, &made);
                if (FAILED(result)) {
                    // A damaged object leaves nothing behind that a reference could find.
                    document_->objects.resize(objects);
                    document_->references.resize(references);
                    return result;
                }
                document_->topLevel.push_back(made);
                break;
            }
            default:
                return DXFILEERR_PARSEERROR;
            }
        }
    }

private:
    bool Expect(TokenKind kind) { return lexer_.Next().kind == kind; }

    HRESULT ParseTemplate() {
        lexer_.Next();
        const Token name = lexer_.Next();
        if (name.kind != TokenKind::Name || !Expect(TokenKind::OpenBrace)) {
            return DXFILEERR_PARSEERROR;
        }
        const Token id = lexer_.Next();
        if (id.kind != TokenKind::Guid) {
            return DXFILEERR_PARSEERROR;
        }
        // The template is built privately and reaches templates_ only in the last step, so a
        // failure on the way leaves the set as it was before this declaration.
        auto declared = std::make_shared<Template>();
        declared->name = std::string(name.text);
        declared->id = id.guid;
        int slots = 0;
        for (;;) {
            Token t = lexer_.Next();
            if (t.kind == TokenKind::CloseBrace) break;
            if (IsSeparator(t.kind)) continue;
            if (t.kind == TokenKind::OpenBracket) {
                const HRESULT result = ParseRestriction(declared.get());
                if (FAILED(result)) return result;
                // A restriction must be the last thing in the body: after its closing bracket only
                // the closing brace is accepted.
                if (!Expect(TokenKind::CloseBrace)) return DXFILEERR_PARSEERROR;
                break;
            }
            const bool isArray = t.kind == TokenKind::Array;
            if (isArray) t = lexer_.Next();
            Member member;
            member.primitive = PrimitiveOf(t.kind);
            if (member.primitive == Primitive::None) {
                if (t.kind != TokenKind::Name) return DXFILEERR_PARSEERROR;
                // Only templates already added are found, so a template can't contain itself and
                // layouts can't form a cycle. If its name was declared before, a member of that
                // name gets the earlier layout.
                const auto* type = templates_.Find(t.text);
                if (type == nullptr) return DXFILEERR_NOTEMPLATE;
                member.type = *type;
            }
            const Token memberName = lexer_.Next();
            if (memberName.kind != TokenKind::Name) return DXFILEERR_PARSEERROR;
            member.name = std::string(memberName.text);
            if (isArray) {
                do {
                    if (!Expect(TokenKind::OpenBracket)) return DXFILEERR_PARSEERROR;
                    Dimension dimension;
                    const Token size = lexer_.Next();
                    if (size.kind == TokenKind::Name) {
                        Member* counter = nullptr;
                        // The current member joins the list only at the end of its round, so a
                        // dimension can name neither its own member nor a later one. ReadInstance
                        // depends on this: the count must have been read before the array it
                        // sizes.
                        for (Member& earlier : declared->members) {
                            if (earlier.name == size.text) {
                                counter = &earlier;
                                break;
                            }
                        }
                        // A counter must be a single integer, since ReadInstance keeps just one
                        // 32-bit value for it.
                        if (counter == nullptr || !IsInteger(counter->primitive) ||
                            !counter->dimensions.empty()) {
                            return DXFILEERR_PARSEERROR;
                        }
                        // Slots go only to members that size an array, and a counter used twice
                        // keeps its first slot. In MeshNormals, nNormals gets slot 0 and
                        // nFaceNormals slot 1; in MeshMaterialList, nMaterials gets none.
                        if (counter->valueSlot < 0) {
                            if (slots == Template::kMaxValueSlots) return DXFILEERR_PARSEERROR;
                            counter->valueSlot = slots++;
                        }
                        dimension.slot = counter->valueSlot;
                    } else if (!TokenCount(size, &dimension.constant)) {
                        return DXFILEERR_PARSEERROR;
                    }
                    if (!Expect(TokenKind::CloseBracket)) return DXFILEERR_PARSEERROR;
                    member.dimensions.push_back(dimension);
                } while (lexer_.Peek().kind == TokenKind::OpenBracket);
            }
            if (lexer_.Peek().kind == TokenKind::Semicolon) lexer_.Next();
            declared->members.push_back(std::move(member));
        }
        // Computes the least input an instance can take, counting one byte for a primitive value.
        // Vector comes to 3 and Matrix4x4 to 16. Arrays sized by a member add nothing because
        // their count may be 0, so Mesh comes to 2, for its two counters. ReadInstance divides the
        // remaining bytes by this figure to refuse oversized arrays early.
        for (const Member& member : declared->members) {
            const bool primitive = member.primitive != Primitive::None;
            const std::uint64_t elementBytes = primitive ? 1 : member.type->minBytes;
            // Depth is one more than the deepest member type: FloatKeys is 1, TimedFloatKeys 2 and
            // AnimationKey 3.
            declared->depth = std::max(declared->depth, 1 + (primitive ? 0 : member.type->depth));
            std::uint64_t count = 1;
            bool variable = false;
            for (const Dimension& dimension : member.dimensions) {
                if (dimension.slot >= 0) {
                    variable = true;
                } else {
                    count = SaturatingMultiply(count, dimension.constant);
                }
            }
            if (!variable) {
                declared->minBytes = std::min(
                    declared->minBytes + SaturatingMultiply(count, elementBytes), kMinBytesCap);
            }
        }
        // ReadInstance calls itself once per level of nested types, so this limit also bounds its
        // use of the stack.
        if (declared->depth > Template::kMaxDepth) {
            return DXFILEERR_PARSEERROR;
        }
        templates_.Add(std::move(declared));
        return DXFILE_OK;
    }

    // After "[": "...]" or a list of template names and ids.
    HRESULT ParseRestriction(Template* declared) {
        if (lexer_.Peek().kind == TokenKind::Dot) {
            // The text lexer delivers "..." as three separate Dot tokens.
            if (!Expect(TokenKind::Dot) || !Expect(TokenKind::Dot) || !Expect(TokenKind::Dot) ||
                !Expect(TokenKind::CloseBracket)) {
                return DXFILEERR_PARSEERROR;
            }
            declared->openness = Openness::Open;
            return DXFILE_OK;
        }
        declared->openness = Openness::Restricted;
        for (;;) {
            // The list needs at least one entry and commas between entries, so "[]" and a trailing
            // comma both fail. Names are stored without a lookup, so a restriction may mention a
            // template that is declared later or not at all.
            const Token item = lexer_.Next();
            Restriction restriction;
            if (item.kind == TokenKind::Name) {
                restriction.name = std::string(item.text);
                if (lexer_.Peek().kind == TokenKind::Guid) {
                    restriction.id = lexer_.Next().guid;
                    restriction.hasId = true;
                }
            } else if (item.kind == TokenKind::Guid) {
                restriction.id = item.guid;
                restriction.hasId = true;
            } else {
                return DXFILEERR_PARSEERROR;
            }
            declared->allowed.push_back(std::move(restriction));
            const Token next = lexer_.Next();
            if (next.kind == TokenKind::CloseBracket) return DXFILE_OK;
            if (next.kind != TokenKind::Comma) return DXFILEERR_PARSEERROR;
        }
    }

    HRESULT ParseObject(int depth, const DataObject** made) {
        const Token typeName = lexer_.Next();
        const auto* found = templates_.Find(typeName.text);
        if (found == nullptr) {
            return DXFILEERR_NOTEMPLATE;
        }
        const std::shared_ptr<const Template> type = *found;
        // This reference, and the pointer handed out through made, are used after nested calls
        // have added more objects to the same container. The container must therefore keep its
        // elements in place as it grows.
        DataObject& object = document_->objects.emplace_back();
        object.type = type;
        Token t = lexer_.Next();
        if (IsObjectName(t)) {
            object.name = std::string(t.text);
            object.hasName = true;
            t = lexer_.Next();
        }
        if (t.kind != TokenKind::OpenBrace) {
            return DXFILEERR_PARSEERROR;
        }
        if (lexer_.Peek().kind == TokenKind::Guid) {
            object.id = lexer_.Next().guid;
            object.hasId = true;
        }
        // One entry more than there are members: the last holds the end of the data, so the size
        // of member i is entry i + 1 minus entry i. A MeshFace with three indices gets 0, 4 and
        // 16.
        object.memberOffsets.resize(type->members.size() + 1);
        HRESULT result = ReadInstance(*type, &object.bytes, object.memberOffsets.data());
        if (FAILED(result)) return result;
        if (lexer_.ListPending()) return DXFILEERR_PARSEERROR;
        for (;;) {
            // The members' values are complete here, so what follows can only be separators,
            // children or the closing brace. Peek keeps a child's type name in the lexer for the
            // nested ParseObject call.
            const Token& next = lexer_.Peek();
            switch (next.kind) {
            case TokenKind::CloseBrace:
                lexer_.Next();
                *made = &object;
                return DXFILE_OK;
            case TokenKind::Comma:
            case TokenKind::Semicolon:
                lexer_.Next();
                break;
            case TokenKind::Name: {
                const auto* childType = templates_.Find(next.text);
                if (childType == nullptr) return DXFILEERR_NOTEMPLATE;
                // Run starts at depth 1, so the deepest object accepted is at level 128. The test
                // comes before the recursive call and thus bounds the stack.
                if (!type->Allows(**childType) || depth >= kMaxObjectDepth) {
                    return DXFILEERR_PARSEERROR;
                }
                const DataObject* child = nullptr;
                result = ParseObject(depth + 1, &child);
                if (FAILED(result)) return result;
                object.children.push_back(Child{child, nullptr});
                break;
            }
            case TokenKind::OpenBrace: {
                // The target isn't looked up while parsing, so its template is unknown here; a
                // restricted parent therefore accepts the reference at this point, and only a
                // closed one refuses it.
                if (type->openness == Openness::Closed) return DXFILEERR_PARSEERROR;
                const Reference* reference = nullptr;
                result = ParseReference(&reference);
                if (FAILED(result)) return result;
                object.children.push_back(Child{nullptr, reference});
                break;
            }
            default:
                return DXFILEERR_PARSEERROR;
            }
        }
    }

    HRESULT ParseReference(const Reference** made) {
        // Drops the opening brace that ParseObject has only peeked at.
        lexer_.Next();
        Reference& reference = document_->references.emplace_back();
        Token t = lexer_.Next();
        if (IsObjectName(t)) {
            reference.name = std::string(t.text);
            reference.hasName = true;
            t = lexer_.Next();
        }
        if (t.kind == TokenKind::Guid) {
            reference.id = t.guid;
            reference.hasId = true;
            t = lexer_.Next();
        }
        // The name and the id are each optional, but "{ }" with neither fails, as there would be
        // nothing to look up.
        if (t.kind != TokenKind::CloseBrace || !(reference.hasName || reference.hasId)) {
            return DXFILEERR_PARSEERROR;
        }
        *made = &reference;
        return DXFILE_OK;
    }

    // One instance of `type` appended to *out; `offsets` (the top level only) receives where
    // each member starts and where the data ends.
    HRESULT ReadInstance(const Template& type, std::vector<std::uint8_t>* out,
                         std::uint32_t* offsets) {
        // Charged before anything is read, so that instances which use up no input still cost
        // something. Without it, nested fixed arrays of empty templates could multiply the work
        // without limit.
        if (budget_ == 0) {
            return DXFILEERR_BADARRAYSIZE;
        }
        --budget_;
        // Counter values belong to one instance: each nested call has its own array, so the faces
        // of a mesh can each have a different number of indices.
        std::array<std::uint32_t, Template::kMaxValueSlots> slots{};
        std::size_t index = 0;
        for (const Member& member : type.members) {
            if (offsets != nullptr) {
                // The cast loses nothing, because ReadValues never lets the buffer grow beyond
                // what 32 bits can express.
                offsets[index++] = static_cast<std::uint32_t>(out->size());
            }
            // Dimensions multiply, so [4][4] gives 16 values, and a member without dimensions
            // gives 1.
            std::uint64_t count = 1;
            for (const Dimension& dimension : member.dimensions) {
                const std::uint64_t size =
                    dimension.slot >= 0 ? slots[dimension.slot] : dimension.constant;
                count = SaturatingMultiply(count, size);
            }
            const bool primitive = member.primitive != Primitive::None;
            if (!member.dimensions.empty()) {
                const std::uint64_t elementBytes = primitive ? 1 : member.type->minBytes;
                // Checked before any memory is claimed, and by division so that no product can
                // overflow. With 100 bytes left and Vector at 3 bytes, up to 33 elements pass and
                // 34 fail. A minimum of 0 skips the test, which would otherwise divide by zero.
                if (elementBytes > 0 && count > lexer_.BytesLeft() / elementBytes) {
                    return DXFILEERR_BADARRAYSIZE;
                }
                // Each element will cost at least one unit, so an array with more elements than
                // units left can't succeed and is refused before the loop starts.
                if (!primitive && count > budget_) {
                    return DXFILEERR_BADARRAYSIZE;
                }
            }
            HRESULT result = DXFILE_OK;
            if (primitive) {
                std::uint32_t value = 0;
                result = ReadValues(member.primitive, count, out, &value);
                // Stored right after the read, so that later members of this instance can use it
                // as a dimension.
                if (member.valueSlot >= 0) {
                    slots[member.valueSlot] = value;
                }
            } else {
                for (std::uint64_t i = 0; i < count && SUCCEEDED(result); ++i) {
                    // Nested instances append to the same buffer without offsets, so their fields
                    // lie packed inside the outer member.
                    result = ReadInstance(*member.type, out, nullptr);
                }
            }
            if (FAILED(result)) return result;
        }
        if (offsets != nullptr) {
            offsets[index] = static_cast<std::uint32_t>(out->size());
        }
        return DXFILE_OK;
    }

    // `count` values of one primitive appended to *out; *last gets the last one read as an
    // integer (for the members that size arrays).
    HRESULT ReadValues(Primitive primitive, std::uint64_t count, std::vector<std::uint8_t>* out,
                       std::uint32_t* last) {
        // The primitive must not be None, whose size of 0 would make the division below fail.
        const std::size_t size = PackedSize(primitive);
        const std::size_t start = out->size();
        if (count > (std::numeric_limits<std::uint32_t>::max() - start) / size) {
            return DXFILEERR_BADARRAYSIZE; // GetData sizes are DWORDs
        }
        // The buffer grows once for the whole run, so the write pointer stays valid throughout the
        // loop. A count of 0 adds no bytes, reads no token and leaves *last alone.
        out->resize(start + static_cast<std::size_t>(count) * size);
        std::uint8_t* at = out->data() + start;
        for (std::uint64_t i = 0; i < count; ++i, at += size) {
            switch (primitive) {
            case Primitive::Float: {
                float v = 0;
                if (!lexer_.ReadFloat(&v)) return DXFILEERR_PARSEERROR;
                // memcpy is needed because packed values may be unaligned: a FLOAT that follows a
                // single WORD starts at offset 2.
                std::memcpy(at, &v, 4);
                break;
            }
            case Primitive::Double: {
                double v = 0;
                if (!lexer_.ReadDouble(&v)) return DXFILEERR_PARSEERROR;
                std::memcpy(at, &v, 8);
                break;
            }
            case Primitive::String: {
                std::string_view v;
                if (!lexer_.ReadString(&v)) return DXFILEERR_PARSEERROR;
                // The packed data holds a pointer to the stored text and not the text itself, so
                // an object's bytes are usable only as long as the document's string store is.
                const char* stored = document_->strings.Add(v);
                std::memcpy(at, &stored, sizeof stored);
                break;
            }
            default: {
                std::int64_t v = 0;
                if (!lexer_.ReadInteger(&v)) return DXFILEERR_PARSEERROR;
                // Signed and unsigned members share this path, since the low bits are the same for
                // both: -1 becomes 0xFFFFFFFF and is stored as 0xFFFF in a two-byte member.
                const auto bits = static_cast<std::uint32_t>(v);
                *last = bits;
                if (size == 4) {
                    std::memcpy(at, &bits, 4);
                } else if (size == 2) {
                    const auto half = static_cast<std::uint16_t>(bits);
                    std::memcpy(at, &half, 2);
                } else {
                    *at = static_cast<std::uint8_t>(bits);
                }
                break;
            }
            }
        }
        return DXFILE_OK;
    }

    Lexer& lexer_;
    TemplateSet& templates_;
    Document* document_;
    std::uint64_t budget_;
};

// The lexer lives only for the duration of work, so nothing that refers to it may escape. The
// callable must be generic, because it is instantiated once for each lexer type.
template <class Work> HRESULT WithLexer(const FileBody& body, Work work) {
    if (body.binary) {
        BinaryLexer lexer(body.data, body.size, body.doubles);
        return work(lexer);
    }
    TextLexer lexer(body.data, body.size);
    return work(lexer);
}

} // namespace

// Parses into a copy of the set and moves it back only on success. Otherwise a body whose third
// template is bad would leave its first two registered.
HRESULT ParseTemplateBody(const FileBody& body, TemplateSet* templates) {
    TemplateSet updated = *templates;
    const HRESULT result = WithLexer(body, [&](auto& lexer) {
        Parser parser(lexer, updated, nullptr, body.size);
        return parser.Run();
    });
    if (SUCCEEDED(result)) {
        *templates = std::move(updated);
    }
    return result;
}

// Returns a document even when parsing fails, with the result recorded next to the objects that
// came through whole. The set is taken by value, so templates declared inside the file don't reach
// the caller's set.
std::shared_ptr<Document> ParseDocumentBody(const FileBody& body, TemplateSet templates) {
    auto document = std::make_shared<Document>();
    document->errorAfterTopLevel = WithLexer(body, [&](auto& lexer) {
        Parser parser(lexer, templates, document.get(), body.size);
        return parser.Run();
    });
    // Must follow the parse, also a failed one: by then Run has removed the damaged object, so the
    // index can't point to it.
    document->Index();
    return document;
}

} // namespace dxfile_internal
