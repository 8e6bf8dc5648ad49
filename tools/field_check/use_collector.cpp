/*
 * Walks the syntax tree of one parsed unit and adds the declarations, uses, calls, overrides and
 * classes of program files to Facts. The traversal overrides keep stacks of the enclosing
 * statements and functions, and the visitors depend on these being current. For a field, a global
 * or a tracked reference, Classify climbs the statement stack to find what consumes the name and
 * returns verdicts; Record adjusts them to the enclosing function, and Add stores them. A use
 * handed on by reference can carry that reference's key, which is resolved later from the gathered
 * facts.
 */
#include "use_collector.h"

#include <clang/AST/ASTContext.h>
#include <clang/AST/RecursiveASTVisitor.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Index/USRGeneration.h>
#include <clang/Tooling/CompilationDatabase.h>
#include <llvm/ADT/DenseMap.h>

#include <memory>
#include <regex>
#include <utility>
#include <vector>

#include "source_check.h"

using namespace clang;

namespace field_check {
namespace {

// One way in which a place uses a field. Classify may return several for one place, such as a read
// and a write, or none where nothing is read or written, as in `sizeof(field)`.
struct Verdict {
    Verdict(UseKind kind, const char* rule, bool constant = false) : kind(kind), rule(rule), constant(constant) {}

    UseKind kind;
    // Points at a string literal, so nothing has to own or free it.
    const char* rule;
    bool constant;     // a write of a constant value
    std::string value; // for an assignment of a constant: the value
    std::string via;   // a write through a reference: the reference's key
};
using Verdicts = std::vector<Verdict>;

Verdicts Read(const char* rule) { return {{UseKind::Read, rule}}; }
Verdicts Write(const char* rule, bool constant = false) { return {{UseKind::Write, rule, constant}}; }
// The write stands second; ObjectCall relies on that when it marks the write as constant.
Verdicts ReadWrite(const char* rule) { return {{UseKind::Read, rule}, {UseKind::Write, rule}}; }

// The word may stand anywhere in the name but must end there: `ResetAll`, `DoClear` and `Clear_2`
// match, while `Cleared` and `Resetting` do not, because a small letter follows.
bool IsResetName(const std::string& name) {
    static const std::regex pattern("(Reset|Clear)([A-Z_0-9]|$)");
    return std::regex_search(name, pattern);
}

// `InitWorld`, `Init` and `Initialize` match; `InitialState` does not, since `Init` is followed
// there by neither a capital nor one of the two full spellings.
bool IsInitName(const std::string& name) {
    static const std::regex pattern("Init([A-Z_0-9]|ialize|ialise|$)");
    return std::regex_search(name, pattern);
}

bool IsSerialiseName(const std::string& name) {
    static const std::regex pattern("Snapshot|Serialize|Serialise");
    return std::regex_search(name, pattern);
}

// The name of a class or namespace scope, without template arguments or anonymous parts.
std::string ScopeName(const DeclContext* context) {
    std::string name;
    // The walk goes outward and puts each name in front, so class B inside class A of namespace n
    // gives `n::A::B`. Inline namespaces are left out, as code can name the class without them.
    // Instances of one class template share a name, because `getName` carries no arguments.
    for (; context != nullptr && !context->isTranslationUnit(); context = context->getParent()) {
        const auto* named = dyn_cast<NamedDecl>(context);
        if (named == nullptr || named->getName().empty()) {
            continue;
        }
        if (const auto* space = dyn_cast<NamespaceDecl>(context); space != nullptr && space->isInline()) {
            continue;
        }
        name = name.empty() ? named->getName().str() : named->getName().str() + "::" + name;
    }
    return name;
}

// Peels off wrappers until a pass changes nothing. One pass is not enough, because a temporary may
// wrap a functional cast that wraps implicit nodes again. The result is the expression as the
// source spells it, which the value tests below need.
const Expr* Unwrapped(const Expr* expr) {
    while (true) {
        const Expr* inner = expr->IgnoreImplicit()->IgnoreParens();
        if (const auto* temporary = dyn_cast<MaterializeTemporaryExpr>(inner)) {
            inner = temporary->getSubExpr();
        } else if (const auto* bind = dyn_cast<CXXBindTemporaryExpr>(inner)) {
            inner = bind->getSubExpr();
        } else if (const auto* functional = dyn_cast<CXXFunctionalCastExpr>(inner)) {
            inner = functional->getSubExpr();
        }
        if (inner == expr) {
            return expr;
        }
        expr = inner;
    }
}

// `{}`, `T()`, `T{}`: the value a whole-object assignment resets to.
bool IsEmptyValue(const Expr* expr) {
    // Without the unwrapping, the temporary built for `x = T()` would hide the constructor call
    // with no arguments. An empty list and a zero-initialised scalar end up in the same answer.
    expr = Unwrapped(expr);
    if (const auto* list = dyn_cast<InitListExpr>(expr)) {
        return list->getNumInits() == 0;
    }
    if (const auto* construct = dyn_cast<CXXConstructExpr>(expr)) {
        return construct->getNumArgs() == 0;
    }
    return isa<CXXScalarValueInitExpr>(expr) || isa<ImplicitValueInitExpr>(expr);
}

// A value fixed by the source: a literal, an enumerator, nullptr, sizeof, `{}`, `T()`, or an
// expression of those alone (a constant expression), also inside a list or a constructor call.
bool IsConstantValue(const Expr* expr, const ASTContext& context) {
    expr = Unwrapped(expr);
    if (IsEmptyValue(expr) || isa<StringLiteral>(expr)) {
        return true;
    }
    // The evaluator must not be given an expression that still depends on a template parameter, so
    // this test has to come before `isEvaluatable`. Such a value counts as not constant in the
    // template; an instantiation is visited on its own and may answer otherwise.
    if (expr->isValueDependent() || expr->isTypeDependent()) {
        return false;
    }
    // Lists and constructor calls are judged piece by piece: `{1, 2}` is constant, `{1, n}` with a
    // runtime `n` is not.
    if (const auto* list = dyn_cast<InitListExpr>(expr)) {
        return std::all_of(list->begin(), list->end(),
                           [&](const Stmt* init) { return IsConstantValue(cast<Expr>(init), context); });
    }
    if (const auto* construct = dyn_cast<CXXConstructExpr>(expr)) {
        return std::all_of(construct->arg_begin(), construct->arg_end(),
                           [&](const Expr* arg) { return IsConstantValue(arg, context); });
    }
    return expr->getType()->isScalarType() && expr->isEvaluatable(context);
}

// A std lock (mutex and its kin): it holds no value to read or write.
bool IsLockType(QualType type, const ASTContext& context) {
    // Arrays are reduced to their element type first, so an array of mutexes counts as a lock too.
    const CXXRecordDecl* record = context.getBaseElementType(type)->getAsCXXRecordDecl();
    if (record == nullptr || !record->isInStdNamespace()) {
        return false;
    }
    static const std::set<std::string> locks = {"mutex",        "recursive_mutex",       "timed_mutex",
                                                "shared_mutex", "recursive_timed_mutex", "shared_timed_mutex"};
    return record->getIdentifier() != nullptr && locks.count(record->getName().str()) != 0;
}

// Tells an accessor from a changing method. A container such as std::vector offers `at` in a const
// and a non-const form with equally many parameters, so calling the non-const one need not change
// anything; `push_back` has no const form. Function templates are looked through to the method
// they wrap.
bool HasConstOverload(const CXXMethodDecl* method) {
    for (const NamedDecl* found : method->getParent()->lookup(method->getDeclName())) {
        const auto* other = dyn_cast<CXXMethodDecl>(found);
        if (const auto* tmpl = dyn_cast<FunctionTemplateDecl>(found)) {
            other = dyn_cast<CXXMethodDecl>(tmpl->getTemplatedDecl());
        }
        if (other != nullptr && other != method && other->isConst() &&
            other->getNumParams() == method->getNumParams()) {
            return true;
        }
    }
    return false;
}

// The constness that counts is that of the pointee: `T* const` still lets the callee write, `const
// T*` does not.
bool IsNonConstPointer(QualType type) { return type->isPointerType() && !type->getPointeeType().isConstQualified(); }

bool IsNonConstReference(QualType type) {
    return type->isReferenceType() && !type.getNonReferenceType().isConstQualified();
}

// Leaves out rvalue references, unlike the test above it. References whose uses are tracked by key
// are limited to this kind.
bool IsNonConstLValueReference(QualType type) {
    return type->isLValueReferenceType() && !type.getNonReferenceType().isConstQualified();
}

// The class inside a member's type: arrays, pointers and owning pointers are looked through.
const CXXRecordDecl* HeldClass(QualType type, const ASTContext& context) {
    // For `std::unique_ptr<CItem> m_items[4]` the array is stripped, then the owning pointer,
    // which leaves CItem. A type still written as a template is read from its spelled arguments,
    // otherwise from the instantiated class. Other templates are not opened: a std::vector gives
    // the vector class, which the caller drops as lying outside the program.
    type = context.getBaseElementType(type);
    if (type->isPointerType()) {
        type = context.getBaseElementType(type->getPointeeType());
    }
    if (const auto* special = type->getAs<TemplateSpecializationType>()) {
        const std::string name = special->getTemplateName().getAsTemplateDecl()->getName().str();
        if ((name == "unique_ptr" || name == "shared_ptr") && special->getNumArgs() > 0 &&
            special->getArg(0).getKind() == TemplateArgument::Type) {
            type = special->getArg(0).getAsType();
        }
    } else if (const auto* record = type->getAsCXXRecordDecl()) {
        if (const auto* special = dyn_cast<ClassTemplateSpecializationDecl>(record)) {
            const std::string name = special->getName().str();
            const TemplateArgumentList& args = special->getTemplateArgs();
            if ((name == "unique_ptr" || name == "shared_ptr") && args.size() > 0 &&
                args[0].getKind() == TemplateArgument::Type) {
                type = args[0].getAsType();
            }
        }
    }
    return type->getAsCXXRecordDecl();
}

// Made anew for each unit, since its caches are keyed by file ids and declarations that belong to
// one syntax tree. It keeps references to the context and the facts, so both must outlive it.
class Collector : public RecursiveASTVisitor<Collector> {
    using Base = RecursiveASTVisitor<Collector>;

public:
    Collector(ASTContext& context, std::string source, Facts& facts)
        : context_(context), sources_(context.getSourceManager()), source_(std::move(source)), facts_(facts) {}

    // Inside a template the type of an object may be unknown, so its members cannot be resolved
    // there. Visiting the instantiations finds those uses, and the keys and places are built so
    // that several instances fold into one.
    bool shouldVisitTemplateInstantiations() const { return true; }
    bool shouldVisitImplicitCode() const { return false; }

    // Whole declarations from system or library headers are skipped here, which keeps the walk to
    // program code. A declaration without a valid location must pass: the translation unit itself
    // has none, and stopping there would end the walk at its root.
    bool TraverseDecl(Decl* decl) {
        if (decl == nullptr) {
            return true;
        }
        if (decl->getLocation().isValid() && !InProgram(decl->getLocation())) {
            return true;
        }
        auto* function = dyn_cast<FunctionDecl>(decl);
        if (function != nullptr) {
            // The function and its context are pushed together before the body is walked and
            // popped together after it, so the tops of both stacks describe the same innermost
            // function. A local class with methods nests properly.
            functions_.push_back(function);
            contexts_.push_back(ContextOf(function));
            AddVisibleParameters(function);
        }
        const bool result = Base::TraverseDecl(decl);
        if (function != nullptr) {
            functions_.pop_back();
            contexts_.pop_back();
        }
        return result;
    }

    // The queue is deliberately not passed on. With it, the base class could put a child off until
    // this call had returned and popped its entry, and `stack_` would no longer show the true
    // parents of the statement being visited.
    bool TraverseStmt(Stmt* stmt, DataRecursionQueue* = nullptr) {
        if (stmt == nullptr) {
            return true;
        }
        stack_.push_back(stmt);
        const bool result = Base::TraverseStmt(stmt);
        stack_.pop_back();
        return result;
    }

    // The outer initialiser is put back afterwards, because an initialiser's expression can hold a
    // lambda with a local class whose constructor has initialisers of its own.
    bool TraverseConstructorInitializer(CXXCtorInitializer* init) {
        const CXXCtorInitializer* outer = initializer_;
        initializer_ = init;
        const bool result = Base::TraverseConstructorInitializer(init);
        initializer_ = outer;
        return result;
    }

    // The visitor walks a lambda's body as part of the enclosing expression and does not pass its
    // call operator through TraverseDecl, so the parameters are registered here. Uses in the body
    // are credited to the enclosing function.
    bool VisitLambdaExpr(LambdaExpr* lambda) {
        AddVisibleParameters(lambda->getCallOperator());
        return true;
    }

    bool VisitCXXRecordDecl(CXXRecordDecl* record) {
        // Forward declarations carry no bases or fields, and a lambda's class has no name to key
        // it by.
        if (!record->isThisDeclarationADefinition() || record->isLambda() || record->getName().empty()) {
            return true;
        }
        ClassInfo& info = facts_.classes[ScopeName(record)];
        if (info.where.empty()) {
            info.where = Where(record->getLocation());
        }
        AddBases(record, info.bases);
        for (const FieldDecl* field : record->fields()) {
            const CXXRecordDecl* held = HeldClass(field->getType(), context_);
            // Library classes held by value end here, so `held` names program classes alone.
            if (held != nullptr && !held->getName().empty() && InProgram(held->getLocation())) {
                info.held.insert(ScopeName(held));
            }
        }
        return true;
    }

    bool VisitFieldDecl(FieldDecl* field) {
        const std::string key = FieldKey(field);
        if (key.empty()) {
            return true;
        }
        // Fields of any program class are noted here; the choice of checked classes is made later,
        // once the facts of the classes are known. `emplace` keeps the first entry when a
        // template's instances bring the same key again.
        facts_.fields.emplace(key, FieldDeclInfo{ScopeName(field->getParent()), Where(field->getLocation())});
        // A default initialiser gives a starting value, not a change during the run, so it is
        // noted as a reset. It also marks the field as defined when seams are sought.
        if (field->hasInClassInitializer()) {
            Add(key, UseKind::Reset, "default-initialiser", field->getLocation());
        }
        return true;
    }

    bool VisitVarDecl(VarDecl* var) {
        const std::string key = VarKey(var);
        if (key.empty()) {
            return true;
        }
        // An empty owner marks a global, which is checked whatever the classes are. The
        // declaration context of a static member is its class even where it is defined outside it,
        // so both places give one owner.
        const std::string owner = var->isStaticDataMember() ? ScopeName(var->getDeclContext()) : std::string();
        facts_.fields.emplace(key, FieldDeclInfo{owner, Where(var->getLocation())});
        if (var->hasInit() && var->isThisDeclarationADefinition() == VarDecl::Definition) {
            Add(key, UseKind::Reset, "definition", var->getLocation());
        }
        return true;
    }

    bool VisitCXXConstructorDecl(CXXConstructorDecl* constructor) {
        // Initialisers the compiler adds are not written in the source and are skipped, as are
        // those for bases and delegated constructors, which name no member. The names used inside
        // an initialiser's expression are met by the ordinary walk and classed there.
        for (const CXXCtorInitializer* init : constructor->inits()) {
            if (!init->isWritten() || init->getMember() == nullptr) {
                continue;
            }
            const std::string key = FieldKey(init->getMember());
            if (!key.empty()) {
                Add(key, UseKind::Reset, "constructor-initialiser", init->getSourceLocation());
            }
        }
        return true;
    }

    bool VisitMemberExpr(MemberExpr* expr) {
        // Naming a method is enough to count it as called, whether the call follows or not. Member
        // access may also name a static member, which is a variable and not a field.
        if (const auto* method = dyn_cast<CXXMethodDecl>(expr->getMemberDecl())) {
            facts_.calledFunctions.insert(FunctionKey(method));
        }
        std::string key;
        if (const auto* field = dyn_cast<FieldDecl>(expr->getMemberDecl())) {
            key = FieldKey(field);
        } else if (const auto* var = dyn_cast<VarDecl>(expr->getMemberDecl())) {
            key = VarKey(var);
        }
        if (!key.empty()) {
            // In `a.b.c = 1` both `b` and `c` are visited: `c` sits directly under the assignment,
            // while `b` climbs through the outer member access to it, so both are recorded as
            // written.
            Record(key, Classify(), expr->getMemberLoc(), MemberRoot(expr));
        }
        return true;
    }

    bool VisitCXXMethodDecl(CXXMethodDecl* method) {
        // Only the directly overridden methods are stored; the lookup that decides whether a
        // function is called follows them upward step by step.
        for (const CXXMethodDecl* overridden : method->overridden_methods()) {
            facts_.overrides[FunctionKey(method)].insert(FunctionKey(overridden));
        }
        return true;
    }

    bool VisitDeclRefExpr(DeclRefExpr* expr) {
        // Covers free functions, static methods and functions whose address is taken, since each
        // of them is a plain name in the tree.
        if (const auto* function = dyn_cast<FunctionDecl>(expr->getDecl())) {
            facts_.calledFunctions.insert(FunctionKey(function));
        }
        if (const auto* field = dyn_cast<FieldDecl>(expr->getDecl())) {
            // `&Class::field`: a member pointer may be used to read or to write.
            const std::string key = FieldKey(field);
            if (!key.empty()) {
                Record(key, ReadWrite("member-pointer"), expr->getLocation(), Root::Other);
            }
        } else if (const auto* var = dyn_cast<VarDecl>(expr->getDecl())) {
            // A variable is tried as a global or static member first. A local variable or
            // parameter has no such key, and is recorded just when it is a non-const lvalue
            // reference.
            if (const std::string key = VarKey(var); !key.empty()) {
                Record(key, Classify(), expr->getLocation(), Root::Global);
            } else if (const std::string target = ReferenceKey(var); !target.empty()) {
                // What is done through a reference parameter or a local reference: the
                // fields bound to it take these uses.
                Record(target, Classify(), expr->getLocation(), Root::Other);
            }
        }
        return true;
    }

private:
    bool InProgram(SourceLocation location) {
        // A name produced by a macro is placed where the macro is used, so a library macro
        // expanded in program code counts as program code. The answer is kept per file, because
        // this test runs for nearly each declaration met.
        const FileID file = sources_.getFileID(sources_.getExpansionLoc(location));
        if (file.isInvalid()) {
            return false; // no file: compiler-made (the map keeps no entry for the invalid id)
        }
        const auto found = inProgram_.find(file);
        if (found != inProgram_.end()) {
            return found->second;
        }
        const bool inside = Path(file).rfind(source_, 0) == 0;
        inProgram_.try_emplace(file, inside);
        return inside;
    }

    std::string Path(FileID file) {
        const FileEntry* entry = sources_.getFileEntryForID(file);
        if (entry == nullptr) {
            return {};
        }
        // The real path is preferred, since one file may be included under several spellings and
        // the prefix test needs one form. The name as opened serves when no real path is known.
        const StringRef real = entry->tryGetRealPathName();
        return real.empty() ? entry->getName().str() : real.str();
    }

    // path:line with the path relative to the source root.
    std::string Where(SourceLocation location) {
        const SourceLocation expansion = sources_.getExpansionLoc(location);
        const FileID file = sources_.getFileID(expansion);
        auto found = paths_.find(file);
        if (found == paths_.end()) {
            std::string path = Path(file);
            if (path.rfind(source_, 0) == 0) {
                // Keeps the `src/` at the front. With a source root of `/p/src/`, seven characters
                // long, the cut falls at 7 - 4 = 3, and `/p/src/a/b.cpp` becomes `src/a/b.cpp`.
                // The folder tests for checked classes depend on this form.
                path = path.substr(source_.size() - std::string("src/").size());
            }
            found = paths_.try_emplace(file, std::move(path)).first;
        }
        return found->second + ":" + std::to_string(sources_.getExpansionLineNumber(expansion));
    }

    std::string FieldKey(const FieldDecl* field) {
        const RecordDecl* parent = field->getParent();
        // An empty key means that the field is not followed. A const field cannot be written after
        // it is set, a reference field stands for another object, and a lock holds no value, so
        // the question of reads and writes does not apply to them. Fields in unnamed classes have
        // no stable name.
        if (field->getName().empty() || parent->getName().empty() || parent->isLambda() ||
            field->getType().isConstQualified() || field->getType()->isReferenceType() ||
            !InProgram(field->getLocation()) || IsLockType(field->getType(), context_)) {
            return {};
        }
        return ScopeName(parent) + "::" + field->getName().str();
    }

    std::string VarKey(const VarDecl* var) {
        if (var->getType().isConstQualified() || var->isConstexpr() || !InProgram(var->getLocation())) {
            return {};
        }
        // Among variables outside classes the `g_` prefix decides: `g_count` in namespace n gets
        // the key `n::g_count`, while a file variable without the prefix is not followed. Static
        // data members need no prefix.
        const bool global = var->isFileVarDecl() && var->getName().startswith("g_");
        if ((!var->isStaticDataMember() && !global) || IsLockType(var->getType(), context_)) {
            return {};
        }
        if (var->isStaticDataMember()) {
            return ScopeName(var->getDeclContext()) + "::" + var->getName().str();
        }
        const std::string scope = ScopeName(var->getDeclContext());
        return scope.empty() ? var->getName().str() : scope + "::" + var->getName().str();
    }

    // A non-const reference parameter (by its function and place) or a local non-const
    // reference (by where it is declared); empty for anything else.
    std::string ReferenceKey(const VarDecl* var) {
        if (!IsNonConstLValueReference(var->getType()) || !InProgram(var->getLocation())) {
            return {};
        }
        if (const auto* param = dyn_cast<ParmVarDecl>(var)) {
            // The context of a parameter may be something other than a function, and then no key
            // can be built for it.
            const auto* function = dyn_cast<FunctionDecl>(param->getDeclContext());
            return function != nullptr ? ParameterKey(function, param->getFunctionScopeIndex()) : std::string();
        }
        if (var->isLocalVarDecl() && !var->isStaticLocal()) {
            // The place makes the key unique among equal names, as in `local:src/a.cpp:12:item`. A
            // static local is left out and so gives an empty key, and a field bound to it keeps
            // its plain write.
            return "local:" + Where(var->getLocation()) + ":" + var->getName().str();
        }
        return {};
    }

    // The function part is the same in each unit that sees the function, so a caller in one unit
    // and the body in another meet under one key. The first parameter is `#0`.
    std::string ParameterKey(const FunctionDecl* function, unsigned index) {
        return "parameter:" + FunctionKey(function) + "#" + std::to_string(index);
    }

    // A body of the program: what it does with its reference parameters is known.
    void AddVisibleParameters(const FunctionDecl* function) {
        // A mere declaration does not count, because the key's presence promises that the uses of
        // the parameter have been gathered. A registered parameter without uses therefore means
        // that the body leaves it alone.
        if (function == nullptr || !function->doesThisDeclarationHaveABody() || function->hasSkippedBody()) {
            return;
        }
        for (unsigned i = 0; i < function->getNumParams(); ++i) {
            if (IsNonConstLValueReference(function->getParamDecl(i)->getType())) {
                facts_.references.insert(ParameterKey(function, i));
            }
        }
    }

    // The object a member or element belongs to: the constructed or called object
    // (`this`), a global, or anything else.
    enum class Root { This, Global, Other };

    // `this->a.b` is part of the own object: the dot leads back to `a`, which hangs on `this`.
    // With `a->b` the arrow leaves the object, even when the pointer `a` is an own member, so the
    // answer is Other.
    static Root MemberRoot(const MemberExpr* member) {
        if (isa<VarDecl>(member->getMemberDecl())) {
            return Root::Global;
        }
        if (member->isArrow()) {
            return isa<CXXThisExpr>(member->getBase()->IgnoreParenImpCasts()) ? Root::This : Root::Other;
        }
        return ObjectRoot(member->getBase());
    }

    static Root ObjectRoot(const Expr* expr) {
        expr = expr->IgnoreParenImpCasts();
        if (isa<CXXThisExpr>(expr)) {
            return Root::This;
        }
        // `(*this).x` is treated like `this->x`; dereferencing any other pointer leads to some
        // other object.
        if (const auto* unary = dyn_cast<UnaryOperator>(expr); unary != nullptr && unary->getOpcode() == UO_Deref) {
            return isa<CXXThisExpr>(unary->getSubExpr()->IgnoreParenImpCasts()) ? Root::This : Root::Other;
        }
        if (const auto* member = dyn_cast<MemberExpr>(expr)) {
            return MemberRoot(member);
        }
        if (const auto* subscript = dyn_cast<ArraySubscriptExpr>(expr)) {
            // Dropping the implicit casts also drops the decay, so a true array still shows its
            // array type here. Its elements lie inside the object, while an index on a pointer
            // leads out of it.
            const Expr* base = subscript->getBase()->IgnoreParenImpCasts();
            return base->getType()->isArrayType() ? ObjectRoot(base) : Root::Other;
        }
        if (const auto* op = dyn_cast<CXXOperatorCallExpr>(expr);
            op != nullptr && op->getOperator() == OO_Subscript && op->getNumArgs() > 0) {
            // An element of a container is taken to belong to whoever owns the container, so
            // `m_list[0].x` on an own member still counts as part of `this`.
            return ObjectRoot(op->getArg(0));
        }
        if (const auto* ref = dyn_cast<DeclRefExpr>(expr)) {
            const auto* var = dyn_cast<VarDecl>(ref->getDecl());
            // Static locals are stored like globals but belong to one function, so they are not
            // taken as globals.
            if (var != nullptr && var->hasGlobalStorage() && !var->isStaticLocal()) {
                return Root::Global;
            }
        }
        return Root::Other;
    }

    // One name for a function and every instantiation of it.
    std::string FunctionKey(const FunctionDecl* function) {
        // An instance is traced back to its template and then to its first declaration. Without
        // this, a call to one instance would not match the body recorded for another, and the
        // cache would hold one entry per redeclaration.
        if (const FunctionDecl* pattern = function->getTemplateInstantiationPattern()) {
            function = pattern;
        }
        function = function->getCanonicalDecl();
        const auto found = functionKeys_.find(function);
        if (found != functionKeys_.end()) {
            return found->second;
        }
        llvm::SmallString<128> usr;
        index::generateUSRForDecl(function, usr);
        return functionKeys_.try_emplace(function, usr.str().str()).first->second;
    }

    void AddBases(const CXXRecordDecl* record, std::set<std::string>& bases) {
        if (!record->hasDefinition()) {
            return;
        }
        for (const CXXBaseSpecifier& base : record->getDefinition()->bases()) {
            if (const CXXRecordDecl* decl = base.getType()->getAsCXXRecordDecl()) {
                // Recursing just on a fresh insert visits a base shared by several paths once.
                if (bases.insert(ScopeName(decl)).second) {
                    AddBases(decl, bases);
                }
            }
        }
    }

    void Add(const std::string& key, UseKind kind, const char* rule, SourceLocation location,
             const std::string& via = {}, const std::string& value = {}) {
        // Constructors and destructors run whenever an object is made or goes (also where no
        // expression names them): they count as called.
        std::string function;
        // The function matters for changes alone, because later steps ask whether a writer is
        // called. main is left out as well, since the system starts it and no code names it; an
        // empty name is treated as called.
        const bool change = kind == UseKind::Write || kind == UseKind::Reset;
        if (change && !functions_.empty() && !functions_.back()->isMain() &&
            !isa<CXXConstructorDecl>(functions_.back()) && !isa<CXXDestructorDecl>(functions_.back())) {
            function = FunctionKey(functions_.back());
        }
        // The set drops equal records, so two writes of one field on the same line under the same
        // rule count as one use.
        facts_.uses.insert(FieldUse{key, kind, rule, Where(location), std::move(function), via, value});
    }

    // What the enclosing function makes of a use: writes in constructors and destructors to
    // the object's own members and writes in reset functions are resets; writes of a constant
    // in init functions to their own object (a free function: to a global) are resets;
    // everything in snapshot code is serialisation.
    enum class Context { Plain, Constructor, Destructor, Reset, Init, Serialise };

    static Context ContextOf(const FunctionDecl* function) {
        // The order of the tests matters. A constructor carries its class's name, so that of a
        // class named `ResetButton` must be recognised before the reset pattern is tried, while in
        // a class named `WorldSnapshot` even the constructor counts as serialising.
        const std::string name = function->getNameAsString();
        if (IsSerialiseName(name)) {
            return Context::Serialise;
        }
        if (isa<CXXConstructorDecl>(function)) {
            return Context::Constructor;
        }
        if (isa<CXXDestructorDecl>(function)) {
            return Context::Destructor;
        }
        if (IsResetName(name)) {
            return Context::Reset;
        }
        return IsInitName(name) ? Context::Init : Context::Plain;
    }

    // The object an init function sets up: its own (`this`), or for a free function the globals.
    Root InitOwner() const {
        // A static method has no own object, so it is treated like a free function and its
        // constants count for globals.
        const auto* method = functions_.empty() ? nullptr : dyn_cast<CXXMethodDecl>(functions_.back());
        return method != nullptr && method->isInstance() ? Root::This : Root::Global;
    }

    // Reads pass through unchanged outside serialising code; the branches below concern writes. In
    // an init method, `m_x = 5` becomes a reset with the value `5`, whereas `m_x = n` and
    // `other->m_x = 5` stay writes, the first for its value and the second for its owner. An empty
    // verdict list records nothing.
    void Record(const std::string& key, const Verdicts& verdicts, SourceLocation location, Root root) {
        const Context context = contexts_.empty() ? Context::Plain : contexts_.back();
        for (const Verdict& verdict : verdicts) {
            const std::string& via = verdict.via;
            const bool own = root == Root::This;
            if (context == Context::Serialise) {
                Add(key, UseKind::Serialise, "serialise", location);
            } else if (verdict.kind != UseKind::Write || context == Context::Plain) {
                Add(key, verdict.kind, verdict.rule, location, via);
            } else if (context == Context::Constructor && own) {
                Add(key, UseKind::Reset, "constructor", location, via);
            } else if (context == Context::Destructor && own) {
                Add(key, UseKind::Reset, "destructor", location, via);
            } else if (context == Context::Reset) {
                // Unlike constructors, a reset function also resets what lies outside its own
                // object, so the root is not asked for.
                Add(key, UseKind::Reset, "reset-function", location, via);
            } else if (context == Context::Init && verdict.constant && root == InitOwner()) {
                Add(key, UseKind::Reset, "init-constant", location, via, verdict.value);
            } else {
                // Reached, for example, when a constructor changes another object: that is a real
                // write from the field's point of view.
                Add(key, UseKind::Write, verdict.rule, location, via);
            }
        }
    }

    static bool IsVirtual(const FunctionDecl* function) {
        const auto* method = dyn_cast<CXXMethodDecl>(function);
        return method != nullptr && method->isVirtual();
    }

    // A use passed as the argument `index` of `callee` (null when the callee is not known).
    Verdicts Argument(QualType param, bool pointer, const FunctionDecl* callee, unsigned index) {
        // The type of the parameter decides, not what the caller means by it. A callee taking a
        // non-const rvalue reference may empty the object, so the field counts as changed.
        if (param->isRValueReferenceType() && !param.getNonReferenceType().isConstQualified()) {
            return Write("moved-from");
        }
        if (param->isReferenceType()) {
            if (!IsNonConstReference(param)) {
                return Read("const-reference-arg");
            }
            Verdicts verdicts = Write("reference-arg");
            // A virtual callee may be replaced by an override with another body, so no key is
            // attached and the argument stays a plain write. For other callees the key is set even
            // if the body is not in this unit, because another unit may supply it.
            if (callee != nullptr && !IsVirtual(callee)) {
                // Classed later by what the callee's body does with the parameter.
                verdicts[0].via = ParameterKey(callee, index);
            }
            return verdicts;
        }
        if (pointer) {
            return IsNonConstPointer(param) ? Write("pointer-arg") : Read("const-pointer-arg");
        }
        return Read("value-arg");
    }

    // The call at `at` of the stack takes the use (`child`) as an argument.
    Verdicts CallArgument(const CallExpr* call, const Stmt* child, bool pointer, unsigned firstParam, std::size_t at) {
        // The argument is found by comparing addresses, so `child` must be the direct operand of
        // the call. If no argument matches, the use is in the expression that names what is
        // called.
        unsigned index = 0;
        while (index < call->getNumArgs() && call->getArg(index) != child) {
            ++index;
        }
        if (index == call->getNumArgs()) {
            return Read("called");
        }
        const FunctionDecl* callee = call->getDirectCallee();
        const std::string name = SimpleName(callee);
        if (index == 0 && pointer && name == "memset") {
            return {{UseKind::Reset, "memset"}};
        }
        if (index < firstParam) {
            return Read("operand");
        }
        // In a call of a member operator the first argument is the object itself. With
        // `firstParam` 1, the right side of `a += field` is argument 1 but parameter 0.
        const unsigned param = index - firstParam;
        if (callee != nullptr && !pointer && param < callee->getNumParams() &&
            IsNonConstLValueReference(callee->getParamDecl(param)->getType())) {
            // `swap(field, x)`, `x.swap(field)`: the field's value goes out and another comes in.
            if (name == "swap") {
                return ReadWrite("swap");
            }
            // `std::exchange(field, value)`: the old value is read when the answer is used.
            if (name == "exchange" && callee->isInStdNamespace() && param == 0) {
                // The new value is looked at like the right side of an assignment, so
                // `std::exchange(m_x, 0)` in an init function is a constant write. When the answer
                // is dropped there is no read.
                Verdicts verdicts =
                    call->getNumArgs() > index + 1 ? Assigned("exchange", call->getArg(index + 1)) : Write("exchange");
                if (ValueUsed(at)) {
                    verdicts.push_back({UseKind::Read, "exchange"});
                }
                return verdicts;
            }
        }
        if (callee != nullptr) {
            if (param < callee->getNumParams()) {
                return Argument(callee->getParamDecl(param)->getType(), pointer, callee, param);
            }
            // Past the named parameters no type tells what the callee does, and the argument is
            // taken as read.
            return Read("variadic-arg");
        }
        // For a call through a function pointer the parameter types come from the pointer's
        // function type. No body can be tied to such a call, so no callee is passed on and a
        // reference argument stays a write.
        QualType type = call->getCallee()->getType();
        if (type->isPointerType()) {
            type = type->getPointeeType();
        }
        if (const auto* proto = type->getAs<FunctionProtoType>(); proto != nullptr && param < proto->getNumParams()) {
            return Argument(proto->getParamType(param), pointer, nullptr, 0);
        }
        return Read("unresolved-arg");
    }

    // Walks from the use up through the expressions that consume it. `pointer` is set while
    // the value climbing up is a pointer into the field (a decayed array, an address).
    Verdicts Classify() {
        // The top of the stack is the use itself, so this must run while its visitor is active.
        // Take `m_a[i] = 0`: the decay cast sets `pointer`, the subscript clears it, and the
        // assignment with the use on its left gives a constant write. `child` stays the direct
        // operand of `parent`, because the branches tell sides and arguments apart by address.
        std::size_t index = stack_.size() - 1;
        const Stmt* child = stack_[index];
        bool pointer = false;
        while (index-- > 0) {
            const Stmt* parent = stack_[index];
            if (isa<ParenExpr>(parent) || isa<ExprWithCleanups>(parent) || isa<MaterializeTemporaryExpr>(parent) ||
                isa<CXXBindTemporaryExpr>(parent) || isa<ConstantExpr>(parent)) {
                child = parent;
                continue;
            }
            // These operands are looked at for their type, so naming a field there is no use of
            // its value.
            if (isa<UnaryExprOrTypeTraitExpr>(parent) || isa<CXXTypeidExpr>(parent) || isa<CXXNoexceptExpr>(parent)) {
                return {};
            }
            if (const auto* cast = dyn_cast<CastExpr>(parent)) {
                switch (cast->getCastKind()) {
                // Loading the value settles the matter: whatever happens afterwards works on a
                // copy, as in `n = m_x + 1`.
                case CK_LValueToRValue: return Read("value");
                case CK_ToVoid: return {};
                // Decay alone reads nothing. The climb goes on to see whether the pointer ends in
                // a subscript, a call or a variable.
                case CK_ArrayToPointerDecay: pointer = true; break;
                case CK_NoOp:
                case CK_BitCast:
                case CK_DerivedToBase:
                case CK_UncheckedDerivedToBase:
                case CK_BaseToDerived:
                case CK_Dynamic:
                    // Once the view of the field is const, nothing further up can be assumed to
                    // write through it, so the climb can stop with a read. The pointer case asks
                    // for a const pointee, the object case for a const object.
                    if (pointer && cast->getType()->isPointerType() &&
                        cast->getType()->getPointeeType().isConstQualified()) {
                        return Read("const-pointer");
                    }
                    if (!pointer && cast->getType().isConstQualified()) {
                        return Read("const-view");
                    }
                    break;
                default: return Read("converted");
                }
                child = parent;
                continue;
            }
            if (const auto* member = dyn_cast<MemberExpr>(parent)) {
                if (const auto* method = dyn_cast<CXXMethodDecl>(member->getMemberDecl())) {
                    if (index == 0 || !isa<CallExpr>(stack_[index - 1])) {
                        return Read("method-named");
                    }
                    // Steps from the method's name to the call around it, so that a further climb
                    // starts above the call.
                    --index;
                    const auto* call = cast<CallExpr>(stack_[index]);
                    bool climb = false;
                    Verdicts verdicts = ObjectCall(method, call, index, climb);
                    if (!climb) {
                        return verdicts;
                    }
                    child = call;
                    pointer = false;
                    continue;
                }
                if (member->isArrow() && !pointer) {
                    return Read("pointer-deref");
                }
                // An arrow on a pointer into the field names a part of the field, so from here on
                // the use is an object again.
                pointer = false;
                child = parent;
                continue;
            }
            if (const auto* subscript = dyn_cast<ArraySubscriptExpr>(parent)) {
                if (subscript->getBase() != child) {
                    return Read("index");
                }
                pointer = false;
                child = parent;
                continue;
            }
            if (const auto* unary = dyn_cast<UnaryOperator>(parent)) {
                // Counted as a write without a read, as compound assignment is, so a counter that
                // is stepped but looked at nowhere still shows up as write-only.
                if (unary->isIncrementDecrementOp()) {
                    return Write("increment");
                }
                if (unary->getOpcode() == UO_AddrOf) {
                    if (cast<Expr>(child)->getType().isConstQualified()) {
                        return Read("const-address");
                    }
                    pointer = true;
                } else if (unary->getOpcode() == UO_Deref && pointer) {
                    pointer = false;
                } else {
                    return Read("operand");
                }
                child = parent;
                continue;
            }
            if (const auto* binary = dyn_cast<BinaryOperator>(parent)) {
                const bool left = binary->getLHS() == child;
                if (binary->getOpcode() == BO_Assign && left) {
                    return Assigned("assign", binary->getRHS());
                }
                if (binary->isCompoundAssignmentOp() && left) {
                    return Write("compound-assign");
                }
                // The left side of a comma is discarded and counts as no use, while the right side
                // is the value of the whole and climbs on.
                if (binary->getOpcode() == BO_Comma) {
                    if (left) {
                        return {};
                    }
                } else if (!(pointer && binary->isAdditiveOp() && binary->getType()->isPointerType())) {
                    return Read("operand");
                }
                child = parent;
                continue;
            }
            // Either branch can be the result, as in `(c ? m_a : m_b) = 1`, so a use in a branch
            // takes whatever the whole expression undergoes.
            if (const auto* conditional = dyn_cast<AbstractConditionalOperator>(parent)) {
                if (conditional->getCond() == child) {
                    return Read("condition");
                }
                child = parent;
                continue;
            }
            // This test must come before the one for plain calls, because an operator call is a
            // call too and would be caught there, where its object would pass for an ordinary
            // argument.
            if (const auto* op = dyn_cast<CXXOperatorCallExpr>(parent)) {
                const auto* method = dyn_cast_or_null<CXXMethodDecl>(op->getDirectCallee());
                if (method != nullptr && op->getNumArgs() > 0 && op->getArg(0) == child) {
                    bool climb = false;
                    Verdicts verdicts = ObjectCall(method, op, index, climb);
                    if (!climb) {
                        return verdicts;
                    }
                    pointer = false;
                    child = parent;
                    continue;
                }
                return CallArgument(op, child, pointer, method != nullptr ? 1 : 0, index);
            }
            if (const auto* call = dyn_cast<CallExpr>(parent)) {
                return CallArgument(call, child, pointer, 0, index);
            }
            if (const auto* construct = dyn_cast<CXXConstructExpr>(parent)) {
                const CXXConstructorDecl* constructor = construct->getConstructor();
                for (unsigned arg = 0; arg < construct->getNumArgs(); ++arg) {
                    if (construct->getArg(arg) == child && arg < constructor->getNumParams()) {
                        return Argument(constructor->getParamDecl(arg)->getType(), pointer, constructor, arg);
                    }
                }
                return Read("constructor-arg");
            }
            if (isa<InitListExpr>(parent)) {
                // A pointer kept in a list can be written through later, out of sight of this
                // climb, so the field counts as written.
                if (pointer && IsNonConstPointer(cast<Expr>(child)->getType())) {
                    return Write("pointer-stored");
                }
                return Read("initialiser");
            }
            if (const auto* decls = dyn_cast<DeclStmt>(parent)) {
                for (const Decl* decl : decls->decls()) {
                    const auto* var = dyn_cast<VarDecl>(decl);
                    if (var != nullptr && var->getInit() == child) {
                        if (IsNonConstReference(var->getType())) {
                            Verdicts verdicts = Write("reference-bound");
                            // A local reference hands its key on, and the field takes the uses
                            // made through it. Where no key can be built the string is empty, and
                            // the field keeps the plain write.
                            verdicts[0].via = ReferenceKey(var);
                            return verdicts;
                        }
                        if (pointer && IsNonConstPointer(var->getType())) {
                            return Write("pointer-bound");
                        }
                    }
                }
                return Read("initialiser");
            }
            if (isa<ReturnStmt>(parent)) {
                const FunctionDecl* function = functions_.empty() ? nullptr : functions_.back();
                // The caller of such a function may read or write through the result, and its uses
                // are not followed, so both are assumed.
                if (function != nullptr && IsNonConstReference(function->getReturnType()) &&
                    cast<Expr>(child)->isGLValue()) {
                    return ReadWrite("reference-returned");
                }
                if (function != nullptr && pointer && IsNonConstPointer(function->getReturnType())) {
                    return ReadWrite("pointer-returned");
                }
                return Read("returned");
            }
            if (const auto* range = dyn_cast<CXXForRangeStmt>(parent)) {
                // The loop body works on the elements through the loop variable, which is not
                // traced back to the container, so a non-const reference counts as both read and
                // written.
                if (range->getRangeInit() == child && IsNonConstReference(range->getLoopVariable()->getType())) {
                    return ReadWrite("range-for-reference");
                }
                return Read("range-for");
            }
            return Read("other");
        }
        // The whole initialiser of a member: bound to a reference member, it can be changed
        // through that member later.
        if (initializer_ != nullptr && initializer_->getInit() == child && initializer_->getMember() != nullptr &&
            IsNonConstReference(initializer_->getMember()->getType())) {
            return Write("reference-member");
        }
        return Read("initialiser");
    }

    // Whether the value of the expression at `index` of the stack is used, not discarded.
    bool ValueUsed(std::size_t index) const {
        // Starts at the call and goes up. `if (f())` uses the answer, while `if (c) f();` does
        // not: there the call is a branch of the statement and not its condition. A cast to void
        // discards the value explicitly.
        const Stmt* child = stack_[index];
        while (index-- > 0) {
            const Stmt* parent = stack_[index];
            if (isa<ExprWithCleanups>(parent) || isa<CXXBindTemporaryExpr>(parent) ||
                isa<MaterializeTemporaryExpr>(parent) || isa<ParenExpr>(parent)) {
                child = parent;
                continue;
            }
            if (const auto* cast = dyn_cast<CastExpr>(parent)) {
                return cast->getCastKind() != CK_ToVoid;
            }
            if (isa<Expr>(parent) || isa<ReturnStmt>(parent) || isa<DeclStmt>(parent)) {
                return true;
            }
            if (const auto* branch = dyn_cast<IfStmt>(parent)) {
                return branch->getCond() == child;
            }
            if (const auto* loop = dyn_cast<WhileStmt>(parent)) {
                return loop->getCond() == child;
            }
            if (const auto* loop = dyn_cast<DoStmt>(parent)) {
                return loop->getCond() == child;
            }
            if (const auto* loop = dyn_cast<ForStmt>(parent)) {
                return loop->getCond() == child;
            }
            if (const auto* choice = dyn_cast<SwitchStmt>(parent)) {
                return choice->getCond() == child;
            }
            return false;
        }
        // With no statement left above it, the expression initialises a member or a variable
        // outside a function, so its value is kept.
        return true;
    }

    // A member function called on the field (the call at `index` of the stack). `climb` asks
    // the caller to follow the call's result: an element handed out by reference.
    Verdicts ObjectCall(const CXXMethodDecl* method, const CallExpr* call, std::size_t index, bool& climb) {
        // The order of these tests matters: static and const methods cannot count as changing the
        // field, assignment and swap have rules of their own, and accessors must be set apart
        // before a remaining non-const call is taken as a change.
        if (method->isStatic()) {
            return Read("static-method");
        }
        if (method->isConst()) {
            return Read("const-method");
        }
        if (method->getOverloadedOperator() == OO_Equal) {
            // The value is the last argument in both spellings: `a = b` has the object as argument
            // 0, whereas `a.operator=(b)` has `b` alone.
            const Expr* value = call->getArg(call->getNumArgs() - 1);
            // `m_list = {}` is a reset in whatever function it stands.
            if (IsEmptyValue(value)) {
                return {{UseKind::Reset, "whole-object-assign"}};
            }
            return Assigned("assign", value);
        }
        if (SimpleName(method) == "swap") {
            return ReadWrite("swap");
        }
        const bool constant = ConstantArguments(call, isa<CXXOperatorCallExpr>(call) ? 1 : 0);
        if (HasConstOverload(method)) {
            // The element handed out decides. With a std::vector, `m_v[3] = 1` climbs to the
            // assignment and is a write, while `n = m_v[3]` climbs to the load and is a read. An
            // accessor that returns by value, such as `begin()`, counts as a read.
            if (method->getReturnType()->isReferenceType()) {
                climb = true;
                return {};
            }
            return Read("accessor");
        }
        // `m_v.push_back(1);` is a constant write, so in an init method it becomes a reset. It
        // carries no value text, hence it takes no part in comparing the constants of different
        // init functions.
        if (method->getReturnType()->isVoidType() || !ValueUsed(index)) {
            return Write("non-const-method", constant);
        }
        // A std::map has no const `operator[]`, so `m_map[k] = 1` comes this way and the climb
        // finds the assignment.
        if (method->getReturnType()->isReferenceType()) {
            climb = true;
            return {};
        }
        // A call whose answer is used both changes and reads the object.
        Verdicts verdicts = ReadWrite("non-const-method-value");
        verdicts[1].constant = constant;
        return verdicts;
    }

    // A call without arguments counts as constant, so `m_v.clear()` in an init method is a reset.
    bool ConstantArguments(const CallExpr* call, unsigned first) const {
        for (unsigned i = first; i < call->getNumArgs(); ++i) {
            if (!IsConstantValue(call->getArg(i), context_)) {
                return false;
            }
        }
        return true;
    }

    // A write of `value`; a constant one carries its value, so that init functions setting
    // different constants can be told apart from one that sets the same.
    Verdicts Assigned(const char* rule, const Expr* value) const {
        Verdicts verdicts = Write(rule, IsConstantValue(value, context_));
        if (verdicts[0].constant) {
            verdicts[0].value = ConstantText(value);
        }
        return verdicts;
    }

    std::string ConstantText(const Expr* value) const {
        value = Unwrapped(value);
        Expr::EvalResult result;
        // Scalars are compared by their evaluated value, so `4` and `2 + 2` give the same text.
        // What cannot be evaluated this way is printed as written, and two spellings of one value
        // then count as different.
        if (value->getType()->isScalarType() && value->EvaluateAsRValue(result, context_)) {
            return result.Val.getAsString(context_, value->getType());
        }
        std::string text;
        llvm::raw_string_ostream out(text);
        value->printPretty(out, nullptr, context_.getPrintingPolicy());
        return out.str();
    }

    static std::string SimpleName(const FunctionDecl* function) {
        // Constructors and operators have no plain identifier, and asking for their name would
        // fail, so they give an empty string, as an unknown callee does.
        return function != nullptr && function->getIdentifier() != nullptr ? function->getName().str() : std::string();
    }

    ASTContext& context_;
    SourceManager& sources_;
    std::string source_;
    Facts& facts_;
    // Runs from the outermost statement to the one being visited, which is at the back.
    std::vector<const Stmt*> stack_;
    // Null outside a constructor's initialiser list.
    const CXXCtorInitializer* initializer_ = nullptr;
    std::vector<const FunctionDecl*> functions_;
    std::vector<Context> contexts_;
    llvm::DenseMap<FileID, bool> inProgram_;
    llvm::DenseMap<FileID, std::string> paths_;
    llvm::DenseMap<const FunctionDecl*, std::string> functionKeys_;
};

} // namespace

// Adds to `facts` without clearing it, so facts already gathered in it stay.
void CollectFacts(ASTContext& context, const std::string& source, Facts& facts) {
    Collector collector(context, source, facts);
    collector.TraverseDecl(context.getTranslationUnitDecl());
}

bool CollectUnit(const tooling::CompilationDatabase& database, const std::string& file, const std::string& root,
                 Facts& facts) {
    // The facts are captured by reference, so the caller's object is filled while the syntax tree
    // exists; what is stored there are strings, which do not depend on the tree afterwards.
    return source_check::ParseUnit(database, file, root, [&facts](ASTContext& context, const std::string& source) {
        CollectFacts(context, source, facts);
    });
}

} // namespace field_check
