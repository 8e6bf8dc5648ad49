/*
 * Walks the syntax tree of one translation unit and records what is needed to tell which functions
 * are reached; it draws no conclusion itself. CollectUnit parses the unit and CollectFacts runs a
 * Collector over the tree, which fills a Facts with definitions, uses, override edges and classes
 * handed to library code. Functions are first traced back to their written form and then keyed by
 * a string, so that instantiations, declarations and separate units agree on one key. Facts::Merge
 * relies on this when it joins the results of several units.
 */
#include "reach_collector.h"

#include <clang/AST/ASTContext.h>
#include <clang/AST/RecursiveASTVisitor.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Index/USRGeneration.h>
#include <clang/Tooling/CompilationDatabase.h>
#include <llvm/ADT/DenseMap.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "source_check.h"

using namespace clang;

namespace reach_check {
namespace {

// The name of a class or namespace scope, without template arguments or anonymous parts.
std::string ScopeName(const DeclContext* context) {
    std::string name;
    for (; context != nullptr && !context->isTranslationUnit(); context = context->getParent()) {
        const auto* named = dyn_cast<NamedDecl>(context);
        if (named == nullptr || named->getName().empty()) {
            continue;
        }
        // Inline namespaces are left out, as callers need not write them: B inside a::v1, with v1
        // inline, is named a::B.
        if (const auto* space = dyn_cast<NamespaceDecl>(context); space != nullptr && space->isInline()) {
            continue;
        }
        // A class local to a function is named without that function.
        if (isa<FunctionDecl>(context)) {
            continue;
        }
        // The walk goes from the inside out, so each outer name is put in front.
        name = name.empty() ? named->getName().str() : named->getName().str() + "::" + name;
    }
    return name;
}

// The written function every instantiation and explicit specialisation of it goes back to:
// the primary template's pattern, the class template's member as written.
const FunctionDecl* Origin(const FunctionDecl* function) {
    // One step can uncover another, for instance a member template of a class template, so the
    // loop restarts until no rule applies. For X<int>::f<char> it goes from the specialisation to
    // its template in X<int>, then to the f written in X.
    while (true) {
        if (const FunctionTemplateDecl* primary = function->getPrimaryTemplate()) {
            while (const FunctionTemplateDecl* member = primary->getInstantiatedFromMemberTemplate()) {
                primary = member;
            }
            function = primary->getTemplatedDecl();
            continue;
        }
        if (const FunctionDecl* member = function->getInstantiatedFromMemberFunction()) {
            function = member;
            continue;
        }
        // Reached for the function inside a template that was not itself instantiated, such as f
        // in X<int> before f has its own arguments. Such a function has no primary template, so
        // the first rule does not catch it.
        if (const FunctionTemplateDecl* described = function->getDescribedFunctionTemplate()) {
            if (const FunctionTemplateDecl* member = described->getInstantiatedFromMemberTemplate()) {
                function = member->getTemplatedDecl();
                continue;
            }
        }
        // The canonical declaration is one pointer for all redeclarations, so a prototype in a
        // header and its definition give the same result.
        return function->getCanonicalDecl();
    }
}

// The class as written: a class template's pattern for its instantiations.
const CXXRecordDecl* ClassOrigin(const CXXRecordDecl* record) {
    // Explicit specialisations also go back to the primary template here, not only implicit
    // instantiations.
    if (const auto* special = dyn_cast<ClassTemplateSpecializationDecl>(record)) {
        record = special->getSpecializedTemplate()->getTemplatedDecl();
    }
    // Handles a class nested in a class template, which is not a template specialisation itself.
    while (const CXXRecordDecl* member = record->getInstantiatedFromMemberClass()) {
        record = member;
    }
    return record;
}

// The class a type holds, looking through references, pointers and arrays.
const CXXRecordDecl* ClassOf(QualType type) {
    if (type.isNull()) {
        return nullptr;
    }
    // The reference goes first, then pointers and arrays in any nesting: a Foo* const& yields Foo.
    // A smart pointer yields its own class, not the one it points to, and a type such as int
    // yields null.
    type = type.getNonReferenceType();
    while (type->isPointerType() || type->isArrayType()) {
        type = type->isPointerType() ? type->getPointeeType() : QualType(type->getArrayElementTypeNoTypeQual(), 0);
    }
    return type->getAsCXXRecordDecl();
}

// Strips the wrappers clang puts around an expression until a pass changes nothing, since they
// nest in varying order. Copy and move constructions are stripped too, so that `return m_name;` of
// a class type still reads as the member it copies.
const Expr* Unwrapped(const Expr* expr) {
    while (true) {
        const Expr* inner = expr->IgnoreParenImpCasts();
        if (const auto* cleanups = dyn_cast<ExprWithCleanups>(inner)) {
            inner = cleanups->getSubExpr();
        } else if (const auto* temporary = dyn_cast<MaterializeTemporaryExpr>(inner)) {
            inner = temporary->getSubExpr();
        } else if (const auto* bind = dyn_cast<CXXBindTemporaryExpr>(inner)) {
            inner = bind->getSubExpr();
        } else if (const auto* construct = dyn_cast<CXXConstructExpr>(inner);
                   construct != nullptr && construct->getNumArgs() == 1 &&
                   construct->getConstructor()->isCopyOrMoveConstructor()) {
            inner = construct->getArg(0);
        }
        if (inner == expr) {
            return expr;
        }
        expr = inner;
    }
}

// `m_x`, `m_x.y` or `this->m_x`: a data member of the object itself.
bool IsOwnMember(const Expr* expr) {
    const auto* member = dyn_cast<MemberExpr>(Unwrapped(expr));
    // Static data members are not FieldDecls and so do not count.
    if (member == nullptr || !isa<FieldDecl>(member->getMemberDecl())) {
        return false;
    }
    const Expr* base = Unwrapped(member->getBase());
    // Follows the chain down to `this`: for `m_x.y` the base m_x is itself an own member, while
    // `other.m_x` ends at a variable and fails.
    return isa<CXXThisExpr>(base) || IsOwnMember(base);
}

// `m_x.get()`, `m_x.c_str()`, `m_x.size()`: a member's pointer, text or count, read through
// one of the standard library's const views.
bool IsMemberView(const Expr* expr) {
    const auto* call = dyn_cast<CXXMemberCallExpr>(expr);
    // Operators and conversions have no identifier, and getName may only be called on a method
    // that has one.
    if (call == nullptr || call->getNumArgs() != 0 || call->getMethodDecl() == nullptr ||
        call->getMethodDecl()->getIdentifier() == nullptr) {
        return false;
    }
    static const std::set<std::string> views = {"get", "c_str", "data", "size", "empty", "length"};
    return call->getMethodDecl()->getParent()->isInStdNamespace() &&
           views.count(call->getMethodDecl()->getName().str()) != 0 && IsOwnMember(call->getImplicitObjectArgument());
}

// A const method whose body only returns a member, or its address.
bool IsConstAccessor(const FunctionDecl* function) {
    const auto* method = dyn_cast<CXXMethodDecl>(function);
    if (method == nullptr || !method->isConst() || !method->isInstance()) {
        return false;
    }
    const auto* body = dyn_cast_or_null<CompoundStmt>(method->getBody());
    // Exactly one statement is allowed; an assertion or a log line before the return makes the
    // method an ordinary definition.
    if (body == nullptr || body->size() != 1) {
        return false;
    }
    const auto* ret = dyn_cast<ReturnStmt>(body->body_front());
    if (ret == nullptr || ret->getRetValue() == nullptr) {
        return false;
    }
    const Expr* value = Unwrapped(ret->getRetValue());
    // Written casts are looked through as well, so `return static_cast<int>(m_x);` is still an
    // accessor.
    while (const auto* cast = dyn_cast<ExplicitCastExpr>(value)) {
        value = Unwrapped(cast->getSubExpr());
    }
    if (const auto* address = dyn_cast<UnaryOperator>(value); address != nullptr && address->getOpcode() == UO_AddrOf) {
        value = address->getSubExpr();
    }
    return IsOwnMember(value) || IsMemberView(value);
}

// Call operators of lambdas are never entries of their own; the callers use this test to leave
// their bodies with the enclosing function.
bool IsLambdaOperator(const FunctionDecl* function) {
    const auto* method = dyn_cast<CXXMethodDecl>(function);
    return method != nullptr && method->getParent()->isLambda();
}

// Gathers the facts in a single walk. TraverseDecl decides which subtrees are entered and keeps
// functions_ in step with the enclosing function, while the Visit methods record what they meet.
// They all return true, because false would stop the whole walk. The caches hold pointers and file
// ids of one ASTContext, so a Collector serves one unit only.
class Collector : public RecursiveASTVisitor<Collector> {
    using Base = RecursiveASTVisitor<Collector>;

public:
    Collector(ASTContext& context, std::string source, Facts& facts)
        : context_(context), sources_(context.getSourceManager()), source_(std::move(source)), facts_(facts) {
        // Signatures then print a class as Foo, not as class Foo.
        policy_.SuppressTagKeyword = true;
    }

    // Calls that depend on a template parameter are resolved only in the instantiations, so those
    // are walked too; KeyOf leads their functions back to the written ones.
    bool shouldVisitTemplateInstantiations() const { return true; }
    // Range-for loops call begin and end, constructors call the bases' constructors: all
    // without a written expression.
    bool shouldVisitImplicitCode() const { return true; }

    bool TraverseDecl(Decl* decl) {
        if (decl == nullptr) {
            return true;
        }
        // Library declarations are skipped with everything below them, so uses inside headers
        // outside the source tree do not count. The translation unit itself has no valid location
        // and must pass, or nothing would be walked.
        if (decl->getLocation().isValid() && !InProgram(decl->getLocation())) {
            return true;
        }
        auto* function = dyn_cast<FunctionDecl>(decl);
        if (function != nullptr && !IsLambdaOperator(function)) {
            // Pushed before the body is walked, because Use compares against the top of this stack
            // to recognise recursion.
            functions_.push_back(KeyOf(function));
        }
        const bool result = Base::TraverseDecl(decl);
        if (function != nullptr && !IsLambdaOperator(function)) {
            functions_.pop_back();
        }
        return result;
    }

    // Admits as candidates only functions with a written body in the program. Instantiations are
    // refused because they share the key of their pattern, which is visited in its own right; the
    // exempt kinds drop out in the same condition.
    bool VisitFunctionDecl(FunctionDecl* function) {
        if (function->doesThisDeclarationHaveABody() && !function->isImplicit() && !function->isDefaulted() &&
            !function->isDeleted() && !function->isTemplateInstantiation() && !IsLambdaOperator(function) &&
            !isa<CXXDestructorDecl>(function) && !isa<CXXDeductionGuideDecl>(function) &&
            function->getLocation().isValid() && InProgram(function->getLocation()) && !IsConstAccessor(function)) {
            AddDefinition(function);
        }
        return true;
    }

    // Records only direct edges. If C::f overrides B::f, which overrides A::f, the sets hold C::f
    // to B::f and B::f to A::f, so a reader of the facts must follow the chain to get from C::f to
    // A::f.
    bool VisitCXXMethodDecl(CXXMethodDecl* method) {
        if (IsLambdaOperator(method)) {
            return true;
        }
        const std::string key = KeyOf(method);
        for (const CXXMethodDecl* overridden : method->overridden_methods()) {
            facts_.overrides[key].insert(KeyOf(overridden));
            // A virtual declared outside the program can be called by the library with no call
            // visible here, so the method is marked apart.
            if (!InProgram(overridden->getLocation())) {
                facts_.externalOverrides.insert(key);
            }
        }
        return true;
    }

    // Covers plain calls, overloaded operators and addresses alike, because each of them refers to
    // the function through this node. Members called on an object arrive in VisitMemberExpr
    // instead.
    bool VisitDeclRefExpr(DeclRefExpr* expr) {
        if (const auto* function = dyn_cast<FunctionDecl>(expr->getDecl())) {
            Use(function);
        }
        return true;
    }

    bool VisitMemberExpr(MemberExpr* expr) {
        if (const auto* method = dyn_cast<CXXMethodDecl>(expr->getMemberDecl())) {
            Use(method);
        }
        return true;
    }

    bool VisitOverloadExpr(OverloadExpr* expr) {
        // A call in a template not yet resolved: each candidate may be the one called.
        for (const NamedDecl* candidate : expr->decls()) {
            // A candidate brought in by a using declaration is only a shadow; the function behind
            // it is wanted.
            candidate = candidate->getUnderlyingDecl();
            if (const auto* tmpl = dyn_cast<FunctionTemplateDecl>(candidate)) {
                Use(tmpl->getTemplatedDecl());
            } else if (const auto* function = dyn_cast<FunctionDecl>(candidate)) {
                Use(function);
            }
        }
        return true;
    }

    // A construction names its constructor in no DeclRefExpr, so it has to be recorded from this
    // node.
    bool VisitCXXConstructExpr(CXXConstructExpr* expr) {
        Use(expr->getConstructor());
        if (!InProgram(expr->getConstructor()->getLocation())) {
            // A library object made from ours (a std::function from a functor, a thread).
            for (const Expr* arg : expr->arguments()) {
                AddLibraryClass(ClassOf(arg->getType()));
            }
        }
        return true;
    }

    // A constructor inherited through `using Base::Base` is called through a node of its own,
    // which VisitCXXConstructExpr does not see.
    bool VisitCXXInheritedCtorInitExpr(CXXInheritedCtorInitExpr* expr) {
        Use(expr->getConstructor());
        return true;
    }

    bool VisitCXXNewExpr(CXXNewExpr* expr) {
        if (expr->getOperatorNew() != nullptr) {
            Use(expr->getOperatorNew());
        }
        // A new expression also refers to the operator delete that frees the memory if the
        // constructor throws.
        if (expr->getOperatorDelete() != nullptr) {
            Use(expr->getOperatorDelete());
        }
        return true;
    }

    bool VisitCXXDeleteExpr(CXXDeleteExpr* expr) {
        // Null while the deleted type still depends on a template parameter.
        if (expr->getOperatorDelete() != nullptr) {
            Use(expr->getOperatorDelete());
        }
        return true;
    }

    bool VisitCallExpr(CallExpr* call) {
        // Our objects handed to a library function (std::sort's comparer, std::find's value):
        // the library calls their operators.
        const FunctionDecl* callee = call->getDirectCallee();
        // There is no direct callee for a call through a function pointer or a name not yet
        // resolved.
        if (callee != nullptr && !InProgram(callee->getLocation())) {
            for (const Expr* arg : call->arguments()) {
                AddLibraryClass(ClassOf(arg->getType()));
            }
        }
        return true;
    }

    bool TraverseTemplateArgumentLoc(const TemplateArgumentLoc& loc) {
        // A class named as a template argument (std::vector<T>, std::make_unique<T>): the
        // library template constructs, compares, hashes and calls it.
        if (loc.getArgument().getKind() == TemplateArgument::Type) {
            AddLibraryClass(ClassOf(loc.getArgument().getAsType()));
        }
        return Base::TraverseTemplateArgumentLoc(loc);
    }

    // A default constructor written by the compiler calls those of the bases without any
    // expression in the source, so the link from class to base is kept as a fact. Classes that
    // still depend on template parameters are skipped, since their bases may not be known yet.
    bool VisitCXXRecordDecl(CXXRecordDecl* record) {
        if (!record->isThisDeclarationADefinition() || record->isLambda() || record->isDependentContext() ||
            !InProgram(record->getLocation()) || !CompilerWritesDefaultConstructor(record)) {
            return true;
        }
        for (const CXXBaseSpecifier& base : record->bases()) {
            if (const CXXRecordDecl* baseRecord = ClassOf(base.getType())) {
                facts_.implicitBases[ClassKey(record)].insert(ClassKey(baseRecord));
            }
        }
        return true;
    }

    bool VisitClassTemplateSpecializationDecl(ClassTemplateSpecializationDecl* special) {
        // Instantiated classes hold the template arguments too (the deduced ones included).
        for (const TemplateArgument& arg : special->getTemplateArgs().asArray()) {
            if (arg.getKind() == TemplateArgument::Type) {
                AddLibraryClass(ClassOf(arg.getAsType()));
            }
        }
        return true;
    }

private:
    bool InProgram(SourceLocation location) {
        // The expansion location places code from a macro in the file that uses the macro, not the
        // one that defines it.
        const FileID file = sources_.getFileID(sources_.getExpansionLoc(location));
        if (file.isInvalid()) {
            return false; // no file: compiler-made (the map keeps no entry for the invalid id)
        }
        const auto found = inProgram_.find(file);
        if (found != inProgram_.end()) {
            return found->second;
        }
        // A plain prefix test: with source_ as /w/src/ the file /w/src/a.h is inside and
        // /w/srcgen/a.h is not. The answer is cached per file, as this is asked for nearly every
        // node.
        const bool inside = Path(file).rfind(source_, 0) == 0;
        inProgram_.try_emplace(file, inside);
        return inside;
    }

    std::string Path(FileID file) {
        const FileEntry* entry = sources_.getFileEntryForID(file);
        if (entry == nullptr) {
            return {};
        }
        const StringRef real = entry->tryGetRealPathName();
        // Prefers the resolved path, so that a header included through a relative path still
        // compares against source_.
        return real.empty() ? entry->getName().str() : real.str();
    }

    // path:line with the path relative to the source root.
    std::string Where(SourceLocation location) {
        const SourceLocation expansion = sources_.getExpansionLoc(location);
        std::string path = Path(sources_.getFileID(expansion));
        if (path.rfind(source_, 0) == 0) {
            // Keeps the last folder of the root, which relies on source_ ending in "src/": with
            // /w/src/ the cut is at 7 - 4 = 3, and /w/src/a.cpp becomes src/a.cpp.
            path = path.substr(source_.size() - std::string("src/").size());
        }
        return path + ":" + std::to_string(sources_.getExpansionLineNumber(expansion));
    }

    // One key for a function and every instantiation and specialisation of it.
    std::string KeyOf(const FunctionDecl* function) {
        // Traced back before the lookup, so the cache holds one entry per written function and not
        // one per instantiation.
        function = Origin(function);
        const auto found = keys_.find(function);
        if (found != keys_.end()) {
            return found->second;
        }
        // The USR is clang's textual name for a declaration. Unlike a pointer it means the same in
        // another unit, which lets the sets of different units be merged.
        llvm::SmallString<128> usr;
        index::generateUSRForDecl(function, usr);
        return keys_.try_emplace(function, usr.str().str()).first->second;
    }

    // Built from names, not from a USR, so Box<int> and Box<char> both give Box.
    std::string ClassKey(const CXXRecordDecl* record) { return ScopeName(ClassOrigin(record)); }

    // A default constructor the compiler writes: none declared at all, or one defaulted.
    static bool CompilerWritesDefaultConstructor(const CXXRecordDecl* record) {
        if (!record->hasUserDeclaredConstructor()) {
            return true;
        }
        // A class that declares only Foo(int) has no default constructor and ends at false; `Foo()
        // = default;` in the class is not user-provided and gives true.
        for (const CXXConstructorDecl* constructor : record->ctors()) {
            if (constructor->isDefaultConstructor() && !constructor->isUserProvided()) {
                return true;
            }
        }
        return false;
    }

    // Accepts null, so callers can pass the result of ClassOf without a check. Lambdas have no
    // entries whose reach would need marking.
    void AddLibraryClass(const CXXRecordDecl* record) {
        if (record != nullptr && !record->isLambda() && InProgram(record->getLocation())) {
            facts_.libraryClasses.insert(ClassKey(record));
        }
    }

    void Use(const FunctionDecl* function) {
        // The written function decides, not the instantiation at hand.
        if (!InProgram(Origin(function)->getLocation())) {
            return; // a library function: never an entry
        }
        std::string key = KeyOf(function);
        // A call inside the function's own body (recursion) does not reach it.
        if (!functions_.empty() && functions_.back() == key) {
            return;
        }
        facts_.used.insert(std::move(key));
    }

    std::string Signature(const FunctionDecl* function) {
        std::string text = "(";
        for (unsigned i = 0; i < function->getNumParams(); ++i) {
            // The original type is the one before arrays decay to pointers, so a parameter prints
            // as it was declared.
            text += (i == 0 ? "" : ", ") + function->getParamDecl(i)->getOriginalType().getAsString(policy_);
        }
        if (function->isVariadic()) {
            text += function->getNumParams() == 0 ? "..." : ", ...";
        }
        text += ")";
        if (const auto* method = dyn_cast<CXXMethodDecl>(function)) {
            // Const and reference qualifiers are part of the text, because overloads may differ in
            // nothing else.
            if (method->isConst()) {
                text += " const";
            }
            if (method->getRefQualifier() == RQ_LValue) {
                text += " &";
            } else if (method->getRefQualifier() == RQ_RValue) {
                text += " &&";
            }
        }
        return text;
    }

    void AddDefinition(const FunctionDecl* function) {
        const std::string key = KeyOf(function);
        // An explicit specialisation shares the key of its primary template, so the first
        // definition met supplies the name and location.
        if (facts_.definitions.count(key) != 0) {
            return;
        }
        const FunctionDecl* origin = Origin(function);
        Definition definition;
        const std::string scope = ScopeName(origin->getDeclContext());
        definition.name = (scope.empty() ? "" : scope + "::") + origin->getNameAsString();
        definition.signature = Signature(origin);
        // Taken from the definition itself; the origin may be a mere declaration in a header.
        definition.where = Where(function->getLocation());
        definition.main = origin->isMain();
        const auto* method = dyn_cast<CXXMethodDecl>(origin);
        if (const auto* constructor = dyn_cast<CXXConstructorDecl>(origin)) {
            definition.constructor = true;
            definition.special = constructor->isCopyOrMoveConstructor();
        }
        if (method != nullptr && (method->isCopyAssignmentOperator() || method->isMoveAssignmentOperator())) {
            definition.special = true;
        }
        definition.operator_ = origin->isOverloadedOperator() || isa<CXXConversionDecl>(origin);
        if (method != nullptr) {
            definition.owner = ClassKey(method->getParent());
            // Catches a member of a specialisation such as std::hash<T>, written here for a
            // template that lives outside the program.
            const auto* special = dyn_cast<ClassTemplateSpecializationDecl>(method->getParent());
            definition.customisation =
                special != nullptr && !InProgram(special->getSpecializedTemplate()->getLocation());
        } else if (definition.operator_ && origin->getNumParams() > 0) {
            // A free operator belongs to the class of its first parameter: operator==(const A&,
            // const B&) is owned by A.
            if (const CXXRecordDecl* record = ClassOf(origin->getParamDecl(0)->getType())) {
                definition.owner = ClassKey(record);
            }
        }
        facts_.definitions.emplace(key, std::move(definition));
    }

    // The context, its source manager and the facts are borrowed and must outlive the walk.
    ASTContext& context_;
    SourceManager& sources_;
    // Prefix of the program's files, compared as text by InProgram and cut off by Where.
    std::string source_;
    Facts& facts_;
    PrintingPolicy policy_{LangOptions()};
    std::vector<std::string> functions_; // the keys of the enclosing functions, lambdas left out
    llvm::DenseMap<FileID, bool> inProgram_;
    // Keys by origin, since building a USR for each use would repeat the same work.
    llvm::DenseMap<const FunctionDecl*, std::string> keys_;
};

} // namespace

// Where both sides hold a definition under one key, the one already here stays and the other is
// left behind in other, which should not be read afterwards.
void Facts::Merge(Facts&& other) {
    definitions.merge(other.definitions);
    used.merge(other.used);
    for (auto& [key, overridden] : other.overrides) {
        // Merged key by key: merging the outer maps would drop the whole set of a key present on
        // both sides.
        overrides[key].merge(overridden);
    }
    externalOverrides.merge(other.externalOverrides);
    libraryClasses.merge(other.libraryClasses);
    for (auto& [key, bases] : other.implicitBases) {
        implicitBases[key].merge(bases);
    }
}

// Adds to whatever facts already holds and does not clear it first.
void CollectFacts(ASTContext& context, const std::string& source, Facts& facts) {
    Collector collector(context, source, facts);
    collector.TraverseDecl(context.getTranslationUnitDecl());
}

bool CollectUnit(const tooling::CompilationDatabase& database, const std::string& file, const std::string& root,
                 Facts& facts) {
    // The syntax tree is used only inside this callback; the facts keep strings and flags, no
    // pointers into the tree. The result is that of ParseUnit.
    return source_check::ParseUnit(database, file, root, [&facts](ASTContext& context, const std::string& source) {
        CollectFacts(context, source, facts);
    });
}

} // namespace reach_check
