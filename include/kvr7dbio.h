/* SPDX-License-Identifier: MIT */
/* Kvr7dbio: the exported routines that an analysis program calls to hand a model and its
   results to the KAVRO post-processor, and to read a saved pre-processor model back.

   Every argument is passed by address, as a Fortran program passes it, in the order
   given. INTEGER is a 32-bit int (int32_t *), REAL a 32-bit float (float *). A text
   (char *) is exactly the fixed length named beside its routine (the KVR_..._LENGTH
   constants), blank-padded and carrying no NUL: the library never reads beyond that
   length, and a text it returns is blank-padded to exactly that length. No hidden length
   argument follows the texts. Valid C89, C99 and C++. Fortran programs take the same
   routines and constants from the module kvr7dbio (kvr7dbio.f90), whose routines take
   texts of any length and give the library a copy at its length. docs/reference.md
   lists every routine and the tables of the writing road; docs/errors.md every code. */
#ifndef KVR7DBIO_H
#define KVR7DBIO_H

#include <stdint.h>

/* The version of the library this header belongs to; the library's file names, its
   pkg-config file and its CMake package carry the same. A change that breaks a host
   raises the major version, which is also the library's soname (libKvr7dbio.so.0). */
#define KVR7DBIO_VERSION_MAJOR 0
#define KVR7DBIO_VERSION_MINOR 1
#define KVR7DBIO_VERSION_PATCH 0
#define KVR7DBIO_VERSION_STRING "0.1.0"

#if defined(KVR7DBIO_BUILD)
#define KVR_EXPORT __attribute__((visibility("default")))
#else
#define KVR_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The current local date and time (day, month, four-digit year, hour, minute, second),
   the library's version number and the code of its release letter (the letter in the
   lowest byte, three blanks above it; four blanks when there is none). VERSION is
   (release number + 10 x version number) / 10000 with KVR7DBIO_VERSION_PATCH as the
   release number and 10 x KVR7DBIO_VERSION_MAJOR + KVR7DBIO_VERSION_MINOR as the version
   number: 100 x MAJOR + 10 x MINOR + PATCH is VERSION x 10000 rounded, 0.001 (10) for
   0.1.0; the same before and after any other call. This library has no release letter:
   LETTER is four blanks. */
KVR_EXPORT void dll_vrpre(int32_t* day, int32_t* month, int32_t* year, int32_t* hour,
                          int32_t* minute, int32_t* second, float* version, int32_t* letter);

/* The value of environment variable NAME (30 characters) in VALUE (150 characters),
   blank-padded; all blanks when it is not set. The registry files answer for a variable
   that the environment does not hold. */
enum { KVR_ENVIRN_NAME_LENGTH = 30, KVR_ENVIRN_VALUE_LENGTH = 150 };
KVR_EXPORT void dll_envirn(char* name, char* value);

/* Joins a directory (a text of *LENGTH characters; a negative length counts as 0) and a
   file name (10) into PATH (150): the directory, "/", the file name, each directory name
   that a ".." step follows removed with that step, blank-padded. */
enum { KVR_TLMKNM_FILE_LENGTH = 10, KVR_TLMKNM_PATH_LENGTH = 150 };
KVR_EXPORT void dll_tlmknm(char* directory, int32_t* length, char* file, char* path);

/* Opens FNAME (80 characters) on unit IUNIT. ISTAT 2 opens a scratch file, else a named
   file made when missing; IFORM 2 formatted, else unformatted; IACCES 2 appends, else
   sequential from the start. IMODE 1 or 4: the file must exist; 2 or 3: an existing file
   is replaced by an empty one. IRECL is accepted and limits nothing. IOSTAT: 0 success, 1
   a missing file in mode 1 or 4, else the I/O status of the failing open or close
   (docs/errors.md lists them; KVR_IOSTAT_NAME_REFUSED the name or a choice refused, also
   the Fortran module's answer for a name longer than 80 characters; KVR_IOSTAT_NO_MEMORY
   memory ran out: nothing opened, and a file the call made removed again). */
enum {
  KVR_OPNTLDBF_FNAME_LENGTH = 80,
  KVR_IOSTAT_NO_MEMORY = 41,
  KVR_IOSTAT_NAME_REFUSED = 43
};
KVR_EXPORT void dll_opntldbf(int32_t* iunit, int32_t* imode, char* fname, int32_t* istat,
                             int32_t* iform, int32_t* iacces, int32_t* irecl,
                             int32_t* iostat);

/* Closes unit IUNIT, keeping its file. IOSTAT: 0 success, else the I/O status. */
KVR_EXPORT void dll_clstldbf(int32_t* iunit, int32_t* iostat);

/* Closes unit IUNIT and deletes its file. */
KVR_EXPORT void dll_kvclose(int32_t* iunit);

/* Writes one progress line to unit IUNIT when it is open: IMODE 1 the time and date, 2
   the mesh line, 3 load step ISTEP, sub-step ISUB and type TYPTXT (20 characters), a
   negative mode the error line of -IMODE; 0 and modes above 3 write nothing. */
enum { KVR_WRTTLLOG_TYPTXT_LENGTH = 20 };
KVR_EXPORT void dll_wrttllog(int32_t* iunit, int32_t* imode, int32_t* istep, int32_t* isub,
                             char* typtxt);

/* ---- The writing road: handing a model and its results to the post-processor --------

   A host starts the road (dll_diini2), marks the database ready (dll_didbi), then sends
   datasets: each begins with a header (dll_dihed2) on one of its temporary units, goes
   on with the records of its key on that unit and ends with dll_dilim on it; dll_distp
   ends the road. A model header is followed on its unit by the first dataset of the
   model (the coordinates, for a new model): dll_dilim on the unit then opens or creates
   the model and loads that dataset. IERR is 0 when a call is taken, else the code of the
   line written to the message units (docs/errors.md lists every code and what to do).
   Numbers of nodes, elements and systems count from 1; with neutral output and NFORM 5
   they must stay below 100000 (docs/reference.md lists the routines and the tables
   below). */

/* Starts the writing road. LUOPT: output KVR_OUTPUT_DATABASE (1) the database only,
   KVR_OUTPUT_NEUTRAL (2) the neutral text file only, KVR_OUTPUT_BOTH (3). LUDB8 and LUDB7
   are the units of the database's data and index files, LUNEU the unit of the neutral
   text file (opened by the host with dll_opntldbf: the library keeps its own table of
   units, and a unit of the host's own Fortran OPEN or C fopen is not open for it; a
   neutral unit not open makes dll_dilim and dll_distp answer 299, "LUNEU"), IUNITS an
   array of ITFNUM (1 to 10) distinct units that become the temporary units the datasets
   are sent on (IUNT of the routines below), IKEEP is stored and not used, NFORM the
   neutral number format (5: fields I5 and E12.5, 10: I10 and E12.5, else I10 and E14.7),
   LUMSG1 and LUMSG2 the units the message lines go to (99 none; opened with dll_opntldbf,
   not checked here: a line its unit does not take goes to standard error after "Kvr7dbio:
   *** DI MESSAGE CHANNEL NOT CONNECTED *** (UNIT n):"), IPGSIZ the database page size in
   4-byte words (2040, 4080, 8160, 16320 or 32640). IERR: 0, 11 already started (the file
   and message units, IKEEP and the number format are taken all the same, LUOPT and ITFNUM
   when valid, the list of temporary units not), 12 LUOPT, 13 ITFNUM, 25 IPGSIZ invalid. A
   road that a failure stopped (298, 299 below) is started again, not refused with 11. */
enum { KVR_OUTPUT_DATABASE = 1, KVR_OUTPUT_NEUTRAL = 2, KVR_OUTPUT_BOTH = 3 };
KVR_EXPORT void dll_diini2(int32_t* luopt, int32_t* ludb8, int32_t* ludb7, int32_t* luneu,
                           int32_t* iunits, int32_t* itfnum, int32_t* ikeep, int32_t* nform,
                           int32_t* lumsg1, int32_t* lumsg2, int32_t* ipgsiz, int32_t* ierr);

/* Marks the database ready for dataset headers (needed with LUOPT 1 and 3). OPENED
   becomes 1 and IERR 0; ARG1, ARG5 and the texts TEXT6 (6 characters) and TEXT79 (79)
   are neither read nor written. */
enum { KVR_DIDBI_TEXT6_LENGTH = 6, KVR_DIDBI_TEXT79_LENGTH = 79 };
KVR_EXPORT void dll_didbi(int32_t* arg1, int32_t* opened, char* text6, char* text79,
                          int32_t* arg5, int32_t* ierr);

/* The dataset keys (IKEY of dll_dihed2), each with the routines that send its records.
   A key whose records no routine of this library sends is accepted, but its dataset
   stays incomplete and dll_dilim answers 181 for it. */
enum {
  KVR_DATASET_MODEL = 1,              /* model header: the header alone */
  KVR_DATASET_COORDINATES = 2,        /* nodal coordinates: dll_dicor */
  KVR_DATASET_TOPOLOGY = 3,           /* element topology: dll_ditop */
  KVR_DATASET_NODE_SET = 18,          /* a node set: dll_diset */
  KVR_DATASET_ELEMENT_SET = 19,       /* an element set: dll_diset */
  KVR_DATASET_MATERIALS = 20,         /* materials: no record routine */
  KVR_DATASET_BEAM_LOADS = 28,        /* beam loads: no record routine */
  KVR_DATASET_COMBINATION = 29,       /* a load-case combination: no record routine */
  KVR_DATASET_GAUSS_POINTS = 30,      /* Gauss-point coordinates: no record routine */
  KVR_DATASET_SCAN = 31,              /* a load-case scan: no record routine */
  KVR_DATASET_NODAL_AXES = 32,        /* nodal local axes: no record routine */
  KVR_DATASET_ELEMENT_AXES = 33,      /* element local axes: dll_diexh, dll_diexd */
  KVR_DATASET_GAUSS_AXES = 34,        /* Gauss-point local axes: dll_digxh, dll_digxd */
  KVR_DATASET_CONSTRAINTS = 41,       /* nodal constraints: dll_dicon */
  KVR_DATASET_MULTIPOINT = 42,        /* multi-point constraints: no record routine */
  KVR_DATASET_AXIS_SYSTEMS = 43,      /* local axis systems: dll_dilxc */
  KVR_DATASET_TRANSFORMATIONS = 50,   /* assembly transformations: no record routine */
  KVR_DATASET_SYMBOL_SETS = 53,       /* symbol sets: no record routine */
  KVR_DATASET_NODE_NAMES = 54,        /* node names: no record routine */
  KVR_DATASET_ELEMENT_NAMES = 55,     /* element names: no record routine */
  KVR_DATASET_RESULTS = 100,          /* results of a load case: dll_dirha and on */
  KVR_DATASET_MODEL_LONG_NAME = 111,  /* model header, 20-character name: the header */
  KVR_DATASET_RESULTS_2 = 300         /* results, blank name allowed: as 100 */
};

/* IOPCOD of a model header (keys 1 and 111); every other key takes 1. */
enum { KVR_OPCODE_CREATE = 1, KVR_OPCODE_APPEND = 2, KVR_OPCODE_BUILD = 3 };

/* Opens a dataset of key IKEY (KVR_DATASET_...) on temporary unit IUNT (one of IUNITS of
   dll_diini2). Keys 1 and 111 open the model NAME (20 characters) with IOPCOD 1 create
   (its files must not exist), 2 append (they must), 3 build an assembly; the previous
   model is closed. NAME is a path relative to the current directory (or absolute), at
   most 20 characters: its trailing blanks dropped, in its file-name part (after the last
   "/") letters upper-cased and each inner blank turned into "-", the directory part kept
   as given, it gives the model's files NAME.M71 (index) and NAME.V71 (data): "out/beam 1"
   gives "out/BEAM-1.M71" and "out/BEAM-1.V71". The message line that takes the header
   ("MODEL OPENED TO CREATE") shows the whole NAME upper-cased, directory part too:
   "OUT/BEAM 1"; the files keep the directory as given. Every other key takes IOPCOD 1 and
   NAME as the dataset's name: for key 100 the load case, whose first six characters must
   not all be blank. HVALUE (a real), HNUMBR (a number: a results dataset's load case is
   found by its name and HNUMBR), HTITLE (20 characters: the dataset's title, and a new
   model's), HFLAG (an integer) and HTEXT (10 characters) are carried into the header
   unchecked: a results dataset stores them with its load case, the neutral text file
   shows them on the dataset's header line (a model header's line, keys 1 and 111, shows
   none of them). IERR 0 when the header is accepted, else the code of the error line; 28
   before dll_diini2 or after dll_distp. No routine sends the list of components that a
   build reads, so with a database its dll_dilim answers 226 (docs/reference.md). */
enum {
  KVR_DIHED2_NAME_LENGTH = 20,
  KVR_DIHED2_HTITLE_LENGTH = 20,
  KVR_DIHED2_HTEXT_LENGTH = 10
};
KVR_EXPORT void dll_dihed2(int32_t* ikey, int32_t* iopcod, char* name, float* hvalue,
                           int32_t* hnumbr, char* htitle, int32_t* hflag, char* htext,
                           int32_t* ierr, int32_t* iunt);

/* Records of the writing road's datasets, each sent on the temporary unit IUNT that holds
   the dataset. IERR is 0 when the record is accepted, else the code of the error line
   written to the message units. ISYS, where a record takes it, is the number of a local
   axis system (of a KVR_DATASET_AXIS_SYSTEMS dataset), 0 none, at most 999999. */

/* The element types (ITYPE of dll_ditop and of the element results and local-axes
   headers), each with its name, node count, kind and order (the types between are no
   element types). NODES of dll_ditop holds as many node numbers as the type has nodes;
   KVR_ELEMENT_P_EL, the point element, is accepted and discarded. */
enum {
  KVR_ELEMENT_HE8 = 1,      /* HE8: 8 nodes, solid, linear */
  KVR_ELEMENT_PE6 = 2,      /* PE6: 6 nodes, solid, linear */
  KVR_ELEMENT_TE4 = 3,      /* TE4: 4 nodes, solid, linear */
  KVR_ELEMENT_HE20 = 4,     /* HE20: 20 nodes, solid, quadratic */
  KVR_ELEMENT_PE15 = 5,     /* PE15: 15 nodes, solid, quadratic */
  KVR_ELEMENT_TE10 = 6,     /* TE10: 10 nodes, solid, quadratic */
  KVR_ELEMENT_TR3 = 7,      /* TR3: 3 nodes, surface, linear */
  KVR_ELEMENT_TR6 = 8,      /* TR6: 6 nodes, surface, quadratic */
  KVR_ELEMENT_QU4 = 9,      /* QU4: 4 nodes, surface, linear */
  KVR_ELEMENT_QU8 = 10,     /* QU8: 8 nodes, surface, quadratic */
  KVR_ELEMENT_BE2 = 11,     /* BE2: 2 nodes, line, linear */
  KVR_ELEMENT_BE3 = 12,     /* BE3: 3 nodes, line, quadratic */
  KVR_ELEMENT_TYPE_13 = 13, /* no name: 5 nodes, solid, linear */
  KVR_ELEMENT_TYPE_14 = 14, /* no name: 7 nodes, solid, linear */
  KVR_ELEMENT_TYPE_15 = 15, /* no name: 12 nodes, solid, quadratic */
  KVR_ELEMENT_TYPE_16 = 16, /* no name: 18 nodes, solid, quadratic */
  KVR_ELEMENT_P_EL = 20,    /* P-EL: 1 node, point, linear */
  KVR_ELEMENT_BE4 = 21,     /* BE4: 4 nodes, line, cubic */
  KVR_ELEMENT_BE5 = 22,     /* BE5: 5 nodes, line, quartic */
  KVR_ELEMENT_TR9 = 23,     /* TR9: 9 nodes, surface, cubic */
  KVR_ELEMENT_QU12 = 24,    /* QU12: 12 nodes, surface, cubic */
  KVR_ELEMENT_TR15 = 27,    /* TR15: 15 nodes, surface, quartic */
  KVR_ELEMENT_TE16 = 28,    /* TE16: 16 nodes, solid, cubic */
  KVR_ELEMENT_PE24 = 29,    /* PE24: 24 nodes, solid, cubic */
  KVR_ELEMENT_HE32 = 30,    /* HE32: 32 nodes, solid, cubic */
  KVR_ELEMENT_QU9 = 31,     /* QU9: 9 nodes, surface, quadratic */
  KVR_ELEMENT_IP11 = 41,    /* IP11: 2 nodes, line, linear */
  KVR_ELEMENT_IL22 = 42,    /* IL22: 4 nodes, surface, linear */
  KVR_ELEMENT_IL32 = 43,    /* IL32: 5 nodes, surface, quadratic */
  KVR_ELEMENT_IL33 = 44,    /* IL33: 6 nodes, surface, quadratic */
  KVR_ELEMENT_IL44 = 45,    /* IL44: 8 nodes, surface, cubic */
  KVR_ELEMENT_IL55 = 46,    /* IL55: 10 nodes, surface, quartic */
  KVR_ELEMENT_IS33 = 47,    /* IS33: 6 nodes, solid, linear */
  KVR_ELEMENT_IS44 = 48,    /* IS44: 8 nodes, solid, linear */
  KVR_ELEMENT_IS84 = 49,    /* IS84: 12 nodes, solid, quadratic */
  KVR_ELEMENT_IS66 = 50,    /* IS66: 12 nodes, solid, quadratic */
  KVR_ELEMENT_IS88 = 51,    /* IS88: 16 nodes, solid, quadratic */
  KVR_ELEMENT_SP8 = 60,     /* SP8: 8 nodes, surface, cubic */
  KVR_ELEMENT_SP10 = 61     /* SP10: 10 nodes, surface, quartic */
};

/* A node (key 2): node number NODE (ascending within the dataset, from 1), coordinates X,
   Y, Z and its system ISYS. */
KVR_EXPORT void dll_dicor(int32_t* node, float* x, float* y, float* z, int32_t* isys,
                          int32_t* ierr, int32_t* iunt);

/* An element (key 3): element number IELEM (from 1, in any order; the element results
   and local axes must then come in this order, else dll_dilim answers 239), element type
   ITYPE (KVR_ELEMENT_...), two attribute numbers IEATT1 and IEATT2 of the host's choosing
   carried unchecked into the model (the results and local-axes headers find an element
   by its number, ITYPE and IEATT1), NODES its node numbers (as many as the type has
   nodes, in the order docs/reference.md gives under "Node order", each a node of the
   coordinates: KVR_IERR_NODE_NOT_IN_MODEL; a node may be named more than once, as in a
   collapsed element, and the order itself is not checked: the element is stored as sent)
   and its system ISYS. */
KVR_EXPORT void dll_ditop(int32_t* ielem, int32_t* itype, int32_t* ieatt1, int32_t* ieatt2,
                          int32_t* nodes, int32_t* isys, int32_t* ierr, int32_t* iunt);

/* Members of the set of a set dataset (key 18 nodes, 19 elements): its name SETNAM (8
   characters, not blank) and title STITLE (30), taken from the first call of the
   dataset; IDS holds NIDS node or element numbers. Several calls add their members. */
enum { KVR_DISET_SETNAM_LENGTH = 8, KVR_DISET_STITLE_LENGTH = 30 };
KVR_EXPORT void dll_diset(char* setnam, char* stitle, int32_t* ids, int32_t* nids,
                          int32_t* ierr, int32_t* iunt);

/* A nodal constraint (key 41), nodes ascending: NODE, the constrained freedoms IDOF and
   IEDOF (0 none, 9 all six, else the freedoms 1 to 6 as distinct digits: 123 the three
   translations; not both 0) and the node's system ISYS. */
KVR_EXPORT void dll_dicon(int32_t* node, int32_t* idof, int32_t* isys, int32_t* iedof,
                          int32_t* ierr, int32_t* iunt);

/* A local axis system (key 43), numbers ascending: system number ISYS (1 to 999999),
   AXES nine reals (a 3 x 3 matrix, carried unchanged); IDUM is set to 0. */
KVR_EXPORT void dll_dilxc(int32_t* isys, int32_t* idum, float* axes, int32_t* ierr,
                          int32_t* iunt);

/* A results dataset (key 100 or 300) carries one attribute: its header (dll_dirha), one
   definition per component (dll_dirhb), then its values as its results type says. */

/* The results types (IRTYPE of dll_dirha), with the routines that send their values. */
enum {
  KVR_RESULTS_NODAL = 1,          /* one record per node: dll_dinia */
  KVR_RESULTS_TYPE_2 = 2,         /* accepted; no record routine sends its values */
  KVR_RESULTS_ELEMENT_NODES = 3,  /* per element node and layer: dll_dienh, dll_dienr */
  KVR_RESULTS_POINTS = 4,         /* per element point and layer: dll_diegh, dll_diegr */
  KVR_RESULTS_LAYERS = 5          /* per element layer: dll_diech, dll_diecr */
};

/* The component types (CTYPE of dll_dirhb) and the indices they take. A type plus
   KVR_COMPONENT_TWO_VALUES (11 to 14 and 16) sends two values per record, not one. */
enum {
  KVR_COMPONENT_LIST = 0,        /* an enumerated list: IEXIST its length negated, -5..-1 */
  KVR_COMPONENT_NO_INDEX = 1,    /* INDEX1 0 */
  KVR_COMPONENT_INDEX_6 = 2,     /* INDEX1 1 to 6 */
  KVR_COMPONENT_INDEX_4 = 3,     /* INDEX1 1 to 4; INDEX2 the principal 1 to 3 (0 numbered
                                    by the library), not checked */
  KVR_COMPONENT_PAIR_4 = 4,      /* INDEX1 and INDEX2 1 to 4; a symmetric 3 x 3 tensor
                                    uses 1 to 3 */
  KVR_COMPONENT_PAIR_5 = 5,      /* INDEX1 and INDEX2 1 to 4 */
  KVR_COMPONENT_PAIR_6 = 6,      /* INDEX1 and INDEX2 1 to 4 */
  KVR_COMPONENT_TWO_VALUES = 10  /* added to 1 to 4 or 6 */
};

/* IEXIST of dll_dirhb for a type other than a list. */
enum { KVR_COMPONENT_SENT = 0, KVR_COMPONENT_CALCULATED = 1 };

/* The attribute header: its name ATTNAM (8 characters), NCOMPS components (1 to 20),
   results type IRTYPE (KVR_RESULTS_...) and NUMVAR variants (0; an attribute with
   variants cannot be completed through this library: its values answer 165). */
enum { KVR_DIRHA_ATTNAM_LENGTH = 8 };
KVR_EXPORT void dll_dirha(char* attnam, int32_t* ncomps, int32_t* irtype, int32_t* numvar,
                          int32_t* ierr, int32_t* iunt);

/* One component definition, NCOMPS of them after dll_dirha: its name COMPNM (8
   characters), INMENU 1 to show it in the post-processor's menu (else 0), its type CTYPE
   (KVR_COMPONENT_...), INDEX1 and INDEX2 as its type takes them (checked when IEXIST is
   0), IEXIST KVR_COMPONENT_SENT (its values are sent), KVR_COMPONENT_CALCULATED (the
   post-processor calculates it; it sends no value) or a list's negated length, NCALC
   (8 characters) the calculation of a calculated component, one of "ALL", "VONMISES",
   "P1-STRES", "P2-STRES", "P3-STRES", "Q1-STRES", "Q2-STRES", "Q3-STRES", "QMAX",
   "P-YIELD", "Q1-PRINC", "Q2-PRINC", "Q3-PRINC", "QMAX-PRN", "PRESSURE", "ALL-PRNC",
   "ALL-STRS" (blank for any other), and COMPN2 (8 characters) a second name, carried.
   Each record of values then holds one value per sent component (two for a type of
   two values), in the order of the definitions: NUMRES below. */
enum {
  KVR_DIRHB_COMPNM_LENGTH = 8,
  KVR_DIRHB_NCALC_LENGTH = 8,
  KVR_DIRHB_COMPN2_LENGTH = 8
};
KVR_EXPORT void dll_dirhb(char* compnm, int32_t* inmenu, int32_t* ctype, int32_t* index1,
                          int32_t* index2, int32_t* iexist, char* ncalc, char* compn2,
                          int32_t* ierr, int32_t* iunt);

/* The values of node NODE (results type 1): NUMRES reals in VALUES, as many as each
   record holds. Nodes go in ascending order, each once: at dll_dilim a node below the one
   reached is dropped with an information line, a node past the model's last answers 238
   (docs/reference.md, "The order of the records"). */
KVR_EXPORT void dll_dinia(int32_t* node, float* values, int32_t* numres, int32_t* ierr,
                          int32_t* iunt);

/* The element entity headers and their repeat records (results types 3, 4 and 5): the
   header names element IELEM of type ITYPE (KVR_ELEMENT_...) and attribute IEATT1 (as
   dll_ditop gave it), IVAR the variant (0), NLAYER the element's layers (0 counts as 1;
   layer 1 is the first sent), ILOCAL 1 when the values are in the element's local axes
   (the mark is kept, no value is turned; the library defines no axes of its own, a host
   sends them with keys 33 and 34), else 0. The headers come in the order of the topology
   dataset, each element once; an element not found there with that ITYPE and IEATT1 (0
   matches any) is refused at dll_dilim with 239. Then come NLAYER x NPOINT repeat
   records, layer by layer, each with its number ID and NUMRES reals in VALUES. The ID is
   1 or more (141; 143 above 99999 with NFORM 5 and neutral output), and nothing else of
   it is checked: for type 3 the node's number by convention (the values go to the
   element's nodes by their place, the k-th record of a layer to its k-th node), for type
   5 the layer's number by convention, for type 4 the point's number (at most 999999,
   99999 with neutral output); it is written as given into the neutral text file. For
   dll_dienh NPOINT is 0 (the node count of ITYPE) or that count (else 171), and the
   repeats are counted from ITYPE, not from the element (198 past them); for dll_diegh
   NPOINT counts the points (0 counts as 1), each repeat (dll_diegr) giving its point's
   coordinates X, Y, Z too, which the post-processor reads when IGFLAG is 0 (give 0);
   dll_diech takes one repeat per layer. A point element (type 20) is accepted and
   discarded. NOTREAD of dll_dienh and dll_diech is never read and may be a null pointer. */
KVR_EXPORT void dll_dienh(int32_t* ielem, int32_t* itype, int32_t* ieatt1, int32_t* ivar,
                          int32_t* npoint, int32_t* nlayer, int32_t* ilocal, int32_t* notRead,
                          int32_t* ierr, int32_t* iunt);
KVR_EXPORT void dll_dienr(int32_t* id, float* values, int32_t* numres, int32_t* ierr,
                          int32_t* iunt);
KVR_EXPORT void dll_diech(int32_t* ielem, int32_t* itype, int32_t* ieatt1, int32_t* ivar,
                          int32_t* nlayer, int32_t* ilocal, int32_t* notRead, int32_t* ierr,
                          int32_t* iunt);
KVR_EXPORT void dll_diecr(int32_t* id, float* values, int32_t* numres, int32_t* ierr,
                          int32_t* iunt);
KVR_EXPORT void dll_diegh(int32_t* ielem, int32_t* itype, int32_t* ieatt1, int32_t* ivar,
                          int32_t* npoint, int32_t* nlayer, int32_t* ilocal, int32_t* igflag,
                          int32_t* ierr, int32_t* iunt);
KVR_EXPORT void dll_diegr(int32_t* id, float* x, float* y, float* z, float* values,
                          int32_t* numres, int32_t* ierr, int32_t* iunt);

/* Local axes per Gauss point (key 34: dll_digxh, dll_digxd) and per element node (key
   33: dll_diexh, dll_diexd): the header names element IELEM of type ITYPE and attribute
   IEATT1 with NPOINT points and NLAYER layers (0 counts as 1); NPOINT x NLAYER records
   follow, each with its number ID and AXES, nine reals (a 3 x 3 matrix). */
KVR_EXPORT void dll_digxh(int32_t* ielem, int32_t* itype, int32_t* ieatt1, int32_t* npoint,
                          int32_t* nlayer, int32_t* ierr, int32_t* iunt);
KVR_EXPORT void dll_digxd(int32_t* id, float* axes, int32_t* ierr, int32_t* iunt);
KVR_EXPORT void dll_diexh(int32_t* ielem, int32_t* itype, int32_t* ieatt1, int32_t* npoint,
                          int32_t* nlayer, int32_t* ierr, int32_t* iunt);
KVR_EXPORT void dll_diexd(int32_t* id, float* axes, int32_t* ierr, int32_t* iunt);

/* A failure that would end a run of the standalone application (a database page the disk
   refuses, a damaged index chain, memory that cannot be had) is answered by the routine of
   this road that was called: IERR 299 when a database page could not be written or read
   (the message line names PAGWR or PAGRD, the OS error, the file and the page), 298 "RUN
   STOPPED BY A FAILURE. D.I. MUST BE RESTARTED" for any other (the line names the
   routine and the record, array or page). The database is then closed and nothing is
   deleted; every later call of this road answers the same code until dll_diini2 starts it
   again, and dll_distp answers it and ends the session. */

/* Threads and processes. The exported routines may be called from any thread; they are
   entered by one thread at a time (a call waits for the one in progress). A run of the
   writing road belongs to the thread that opened it with dll_diini2, until its dll_distp:
   every routine of that road called from another thread meanwhile answers
   KVR_IERR_OTHER_THREAD and changes nothing. A child of fork without exec inherits no
   lock and no unwritten message line, and its calls of the road answer the same while its
   parent's run is open. A host that ends (exit, a return from main, a Fortran STOP) or
   unloads the library (dlclose) with a run open ends it as dll_distp does: every load
   case whose datasets answered 0 is kept, datasets never processed with dll_dilim are
   dropped, the database is closed and unlocked, and the message file says the run ended
   at exit or unload without dll_distp; the host's exit status stays its own. An unload
   also ends a query session (its model file closed), closes every unit still open, those
   the host opened with dll_opntldbf among them, and gives back the library's memory; no
   call may be in progress on another thread while the library unloads. The library
   changes no signal disposition of the host. */

/* The IERR codes of the writing road, every one named KVR_IERR_... with the text of its
   message line (docs/errors.md says what each means and what clears it). A routine that
   cannot take a call at all answers one of these: a record routine KVR_IERR_UNIT_WRITE,
   dll_ditop and dll_dicor KVR_IERR_MODEL_WRITE (the same text; every unit is blocked),
   dll_didbi KVR_IERR_NO_DATABASE, dll_diini2 KVR_IERR_NOT_STARTED, dll_dilim, dll_distp
   and dll_dierr KVR_IERR_NOT_DETECTED (a page, file or stream failure, named in the
   line). A record for a temporary unit with no file open answers
   KVR_IERR_UNIT_NOT_CONNECTED (dll_opntldbf opens one). KVR_IERR_NODE_REPEATED is no
   longer answered (dll_ditop takes an element that names a node twice); its number stays
   reserved. dll_dilim of the topology refuses an element that names a node the
   coordinates lack with KVR_IERR_NODE_NOT_IN_MODEL (the model is kept).
   A model header's processing (dll_dilim, or dll_distp for a unit still open) answers
   KVR_IERR_NO_WRITE_LOCK when the model's write lock cannot be had at all: the file
   system grants no record locks and the lock file beside the index file cannot be made
   (a directory this user may not write, no space, no quota), is not a regular file (a
   symbolic link or a directory planted at its name), or names a holder that cannot be
   told to be gone (another host or PID namespace); the line after it names the lock
   file, why and the remedy, and nothing of the model is written. A call from a thread
   other than the run's answers KVR_IERR_OTHER_THREAD and is not taken. */
/* IERR codes: begin (generated by kvr_publicnames; regenerate with the target update_public_names) */
enum {
  KVR_IERR_ALREADY_STARTED = 11,              /* DATABASE INTERFACE ROUTINES ALREADY INITIALISED */
  KVR_IERR_BAD_LUOPT = 12,                    /* INVALID INITIALISATION OPTION (LUOPT) */
  KVR_IERR_BAD_ITFNUM = 13,                   /* INVALID NUMBER OF TEMPORARY FILES (ITFNUM) */
  KVR_IERR_DATABASE_WITH_NEUTRAL_ONLY = 14,   /* DATABASE MUST NOT BE INITIALISED WHEN LUOPT = 2 */
  KVR_IERR_DATABASE_BEFORE_START = 15,        /* D.I. ROUTINES MUST BE INITIALISED BEFORE DATABASE */
  KVR_IERR_DATABASE_ALREADY_OPEN = 16,        /* A DATABASE IS ALREADY OPEN */
  KVR_IERR_INDEX_FILE_NOT_MADE = 17,          /* ERROR IN OPENING NEW INDEX FILE */
  KVR_IERR_INDEX_FILE_NOT_CONFIGURED = 18,    /* ERROR IN CONFIGURING NEW INDEX FILE */
  KVR_IERR_DATABASE_INCOMPATIBLE = 19,        /* EXISTING DATABASE IS INCOMPATIBLE WITH ROUTINES */
  KVR_IERR_DATABASE_NOT_MODEL_ONLY = 21,      /* EXISTING DATABASE NOT CONFIGURED WITH MODEL ONLY */
  KVR_IERR_USER_LEVEL_NOT_OPENED = 22,        /* ERROR IN OPENING DUMMY USER LEVEL */
  KVR_IERR_PROJECT_LEVEL_NOT_OPENED = 23,     /* ERROR IN OPENING DUMMY PROJECT LEVEL */
  KVR_IERR_DUMMY_LIBRARY = 24,                /* CANNOT ACCESS DATABASE WITH DUMMY LIBRARY */
  KVR_IERR_BAD_IPGSIZ = 25,                   /* INVALID DATABASE PAGE SIZE */
  KVR_IERR_NOT_STARTED = 28,                  /* D.I. ROUTINES HAVE NOT BEEN INITIALISED */
  KVR_IERR_NO_DATABASE = 29,                  /* DATABASE HAS NOT BEEN OPENED */
  KVR_IERR_ERROR_NOT_CLEARED = 32,            /* CURRENT ERROR MUST BE CLEARED UP FIRST */
  KVR_IERR_MODEL_NOT_FINISHED = 35,           /* MODEL WAS NEVER FINISHED, CANNOT APPEND */
  KVR_IERR_MODEL_NAME_BLANK = 36,             /* MODEL NAME MUST BE NON-BLANK */
  KVR_IERR_MODEL_MISSING = 37,                /* MODEL DOES NOT ALREADY EXIST, CANNOT APPEND */
  KVR_IERR_MODEL_EXISTS = 38,                 /* MODEL ALREADY EXISTS, CANNOT CREATE */
  KVR_IERR_ASSEMBLY_EXISTS = 39,              /* ASSEMBLY ALREADY EXISTS, CANNOT BUILD */
  KVR_IERR_SIZE_CHECK_WITHOUT_DATABASE = 41,  /* CAN ONLY CHECK MODEL SIZE WHEN ACCESSING DATABASE */
  KVR_IERR_BUILD_WITHOUT_DATABASE = 42,       /* CAN ONLY BUILD DATASETS WHEN ACCESSING DATABASE */
  KVR_IERR_MODEL_INCOMPLETE = 43,             /* NODAL COORDS AND ELEMENT TOPOLOGY NOT COMPLETED */
  KVR_IERR_NO_BUILD_NEEDED = 44,              /* NO NEED TO BUILD DISPLAY DATASETS */
  KVR_IERR_BAD_ILEVEL = 45,                   /* INVALID ERROR CLEANUP OPTION (ILEVEL) */
  KVR_IERR_MODEL_MUST_BE_ABANDONED = 46       /* WHOLE MODEL MUST BE ABANDONED */
};
enum {
  KVR_IERR_DATASET_STILL_ACTIVE = 111,        /* A MODEL DATASET IS STILL ACTIVE ON UNIT (IUNT) */
  KVR_IERR_BAD_IKEY = 112,                    /* INVALID DATASET HEADER KEY */
  KVR_IERR_BAD_IOPCOD = 113,                  /* INVALID OPCODE */
  KVR_IERR_COORDINATES_WITHOUT_MODEL = 114,   /* CANNOT ENTER NODAL COORDINATES, NO MODEL ACTIVE */
  KVR_IERR_COORDINATES_APPENDED = 115,        /* CANNOT APPEND NODAL COORDINATES */
  KVR_IERR_COORDINATES_IN_ASSEMBLY = 116,     /* CANNOT ENTER NODAL COORDINATES AT ASSEMBLY LEVEL */
  KVR_IERR_COORDINATES_TWICE = 117,           /* NODAL COORDINATES ALREADY ENTERED FOR THIS MODEL */
  KVR_IERR_OPCODE_NOT_CREATE = 118,           /* FOR KEYS OTHER THAN 1, OPCODE MUST BE 1 (CREATE) */
  KVR_IERR_TOPOLOGY_WITHOUT_MODEL = 119,      /* CANNOT ENTER ELEMENT TOPOLOGY, NO MODEL ACTIVE */
  KVR_IERR_TOPOLOGY_APPENDED = 121,           /* CANNOT APPEND ELEMENT TOPOLOGY */
  KVR_IERR_TOPOLOGY_IN_ASSEMBLY = 122,        /* CANNOT ENTER ELEMENT TOPOLOGY AT ASSEMBLY LEVEL */
  KVR_IERR_TOPOLOGY_TWICE = 123,              /* ELEMENT TOPOLOGY ALREADY ENTERED FOR THIS MODEL */
  KVR_IERR_SETS_IN_ASSEMBLY = 124,            /* CANNOT ENTER SET DEFINITIONS AT THE ASSEMBLY LEVEL */
  KVR_IERR_MATERIALS_IN_ASSEMBLY = 125,       /* CANNOT ENTER MATERIALS AT THE ASSEMBLY LEVEL */
  KVR_IERR_COORDINATES_FIRST = 126,           /* COORDINATES REQUIRED BEFORE RESULTS AND OTHER DATA */
  KVR_IERR_TOPOLOGY_FIRST = 127,              /* TOPOLOGY REQUIRED BEFORE RESULTS AND OTHER DATA */
  KVR_IERR_LOADCASE_NAME_BLANK = 128,         /* LOADCASE NAME MUST BE NON-BLANK */
  KVR_IERR_UNIT_WRITE = 129,                  /* ERROR IN WRITING TO TEMPORARY FILE ON UNIT (IUNT) */
  KVR_IERR_NOT_COORDINATES_DATASET = 131,     /* CANNOT ENTER NODAL COORDINATES, CURRENT DATASET IS */
  KVR_IERR_NOT_TOPOLOGY_DATASET = 132,        /* CANNOT ENTER ELEMENT TOPOLOGY, CURRENT DATASET IS */
  KVR_IERR_NOT_SET_DATASET = 133,             /* CANNOT ENTER NODE/ELEMENT SET, CURRENT DATASET IS */
  KVR_IERR_SET_NAME_BLANK = 134,              /* SET NAME MUST BE NON-BLANK */
  KVR_IERR_NOT_ASSEMBLY = 135,                /* CURRENT MODEL TYPE IS NOT ASSEMBLY */
  KVR_IERR_BAD_NUMTRA = 136,                  /* INVALID NUMBER OF TRANSFORMATION MATRICES (NUMTRA) */
  KVR_IERR_COMPONENT_MODEL_MISSING = 137,     /* MODEL/SUB-ASSEMBLY MUST ALREADY EXIST (NAME) */
  KVR_IERR_NOT_COMBINATION_DATASET = 138,     /* CANNOT ENTER LOAD COMBINATION, CURRENT DATASET IS */
  KVR_IERR_NOT_TRANSFORMATION_DATASET = 139,  /* CANNOT ENTER TRANSFORMATION, CURRENT DATASET IS */
  KVR_IERR_ID_BELOW_1 = 141,                  /* ID NUMBERS CANNOT BE LESS THAN 1 */
  KVR_IERR_ID_ABOVE_999999 = 142,             /* ID NUMBERS ABOVE 999999 ARE INVALID */
  KVR_IERR_ID_ABOVE_99999 = 143,              /* ID ABOVE 99999 NOT ALLOWED FOR 5 DIGIT TEXT FILE */
  KVR_IERR_NOT_BEAM_LOAD_DATASET = 144,       /* CANNOT ENTER BEAM LOAD, CURRENT DATASET IS */
  KVR_IERR_BEAM_LOAD_INCOMPLETE = 145,        /* BEAM LOAD DATA FOR LAST BEAM NOT COMPLETED */
  KVR_IERR_BEAM_LOAD_HEADER_EXPECTED = 146,   /* BEAM LOAD HEADER EXPECTED */
  KVR_IERR_BEAM_LOAD_PART_UNEXPECTED = 147,   /* NONE INDICATED OR ALREADY DONE FOR CURRENT BEAM */
  KVR_IERR_POINT_LOADS_FIRST = 148,           /* POINT LOADS MUST PRECEDE DISTRIBUTED LOADS */
  KVR_IERR_LOADS_BEFORE_MOMENTS = 149,        /* DISTRIBUTED LOADS MUST PRECEDE POINT MOMENTS */
  KVR_IERR_POINT_MOMENTS_FIRST = 151,         /* POINT MOMENTS MUST PRECEDE DISTRIBUTED MOMENTS */
  KVR_IERR_NOT_MATERIALS_DATASET = 152,       /* CANNOT ENTER MATERIALS, CURRENT DATASET IS */
  KVR_IERR_CONSTRAINTS_NOT_ASCENDING = 153,   /* CONSTRAINTS NOT ENTERED IN ASCENDING NODE ORDER */
  KVR_IERR_BAD_MPC_TYPE = 154,                /* ITYPE MUST BE IN THE RANGE 1-14 */
  KVR_IERR_BAD_MPC_NODE_COUNTS = 155,         /* INVALID NUMBER(S) OF MPC NODES */
  KVR_IERR_NOT_RESULTS_DATASET = 156,         /* CANNOT ENTER RESULTS, CURRENT DATASET IS */
  KVR_IERR_ATTRIBUTE_HEADER_TWICE = 157,      /* ATTRIBUTE HEADER ALREADY ENTERED */
  KVR_IERR_ELEMENT_REPEATS_MISSING = 158,     /* MORE REPEATS EXPECTED FOR PREVIOUS ELEMENT */
  KVR_IERR_ELEMENT_REPEATS_EXCESS = 159,      /* NO MORE REPEATS EXPECTED FOR THIS ELEMENT */
  KVR_IERR_ATTRIBUTE_HEADER_EXPECTED = 161,   /* ATTRIBUTE HEADER EXPECTED */
  KVR_IERR_COMPONENTS_EXCESS = 162,           /* NO MORE COMPONENT DEFINITIONS EXPECTED */
  KVR_IERR_COMPONENTS_MISSING = 163,          /* COMPONENT DEFINITIONS NOT COMPLETED */
  KVR_IERR_VARIANTS_EXCESS = 164,             /* NO MORE ATTRIBUTE VARIANTS EXPECTED */
  KVR_IERR_RESULTS_HEADERS_INCOMPLETE = 165,  /* RESULTS HEADERS HAVE NOT BEEN COMPLETED */
  KVR_IERR_WRONG_RESULTS_TYPE = 166,          /* CANNOT ENTER RESULTS, CURRENT RESULTS TYPE IS */
  KVR_IERR_BAD_NUMRES = 167,                  /* THIS NUMBER OF COMPONENTS NOT EXPECTED (NUMRES) */
  KVR_IERR_BAD_NTOTAL = 168,                  /* TOO MANY NODES IN MPC DEFINITION (NTOTAL) */
  KVR_IERR_IDS_NOT_ASCENDING = 169,           /* ID NUMBERS NOT IN ASCENDING ORDER */
  KVR_IERR_BAD_LIST_LENGTH = 171,             /* INVALID LENGTH FOR CURRENT ENUMERATIVE LIST */
  KVR_IERR_NODE_REPEATS_MISSING = 172,        /* MORE REPEATS EXPECTED FOR PREVIOUS NODE */
  KVR_IERR_NODE_REPEATS_EXCESS = 173,         /* NO MORE REPEATS EXPECTED FOR THIS NODE */
  KVR_IERR_MPC_REPEATS_MISSING = 174,         /* MORE REPEATS EXPECTED FOR PREVIOUS MPC */
  KVR_IERR_NOT_SCAN_DATASET = 175,            /* CANNOT ENTER LOADCASE SCAN, CURRENT DATASET IS */
  KVR_IERR_NO_FREEDOM = 176,                  /* IDOF AND IEDOF CANNOT BOTH BE ZERO */
  KVR_IERR_BAD_ILOCAL = 177,                  /* INVALID LOCAL AXIS SYSTEM INDICATOR */
  KVR_IERR_NNODES_NOT_ZERO = 178,             /* PARAMETER NNODES MUST BE ZERO FOR MPC TYPE > 11 */
  KVR_IERR_MPC_NODE_COUNT_INCONSISTENT = 179, /* INCONSISTENT NUMBER OF MPC NODES FOR MPC <= 11 */
  KVR_IERR_DATASET_INCOMPLETE = 181,          /* CANNOT PROCESS INCOMPLETE DATASET ON UNIT (IUNT) */
  KVR_IERR_BAD_IRTYPE = 182,                  /* INVALID RESULTS TYPE (IRTYPE) */
  KVR_IERR_BAD_NCOMPS = 183,                  /* INVALID NUMBER OF COMPONENTS (NCOMPS) */
  KVR_IERR_BAD_NUMVAR = 184,                  /* INVALID NUMBER OF ATTRIBUTE VARIANTS (NUMVAR) */
  KVR_IERR_BAD_INMENU = 185,                  /* INVALID MENU INCLUSION INDICATOR (INMENU) */
  KVR_IERR_BAD_CTYPE = 186,                   /* INVALID COMPONENT TYPE (CTYPE) */
  KVR_IERR_BAD_INDEX1 = 187,                  /* INVALID SUB-COMPONENT INDEX (INDEX1) */
  KVR_IERR_BAD_INDEX2 = 188,                  /* INVALID MATRIX COLUMN (INDEX2) */
  KVR_IERR_BAD_IEXIST = 189,                  /* INVALID CALCULATION INDICATOR (IEXIST) */
  KVR_IERR_BAD_NCALC = 191,                   /* INVALID CALCULATION TYPE NAME (NCALC) */
  KVR_IERR_VARIANT_COMPONENTS_EXCESS = 192,   /* TOO MANY COMPONENTS IN ATTRIBUTE VARIANT */
  KVR_IERR_RESULTS_WITHOUT_MODEL = 193,       /* CANNOT ENTER RESULTS, NO MODEL ACTIVE */
  KVR_IERR_WRONG_DATASET = 194,               /* CANNOT ENTER THIS DATA TYPE, CURRENT DATASET IS */
  KVR_IERR_NOT_SYMBOL_SET_DATASET = 195,      /* CANNOT ENTER SYMBOL SET, CURRENT DATASET IS */
  KVR_IERR_BAD_IDOF = 196,                    /* INVALID NODAL CONSTRAINT DEFINITION (IDOF) */
  KVR_IERR_BAD_IEDOF = 197,                   /* INVALID NODAL CONSTRAINT DEFINITION (IEDOF) */
  KVR_IERR_NO_ENTITY_HEADER = 198,            /* CANNOT ENTER DATA, ENTITY HEADER NOT ENTERED */
  KVR_IERR_MATERIAL_ID_NEGATIVE = 199         /* MATERIAL ID NUMBERS CANNOT BE LESS THAN ZERO */
};
enum {
  KVR_IERR_UNIT_NOT_CONNECTED = 210,          /* TEMPORARY FILE UNIT IS NOT CONNECTED (IUNT) */
  KVR_IERR_BAD_IUNT = 211,                    /* INVALID TEMPORARY FILE UNIT NUMBER (IUNT) */
  KVR_IERR_NODES_NOT_ASCENDING = 212,         /* NODE IDENTIFICATION NUMBERS NOT IN ASCENDING ORDER */
  KVR_IERR_NODE_ID_BELOW_1 = 213,             /* NODE IDENTIFICATION NUMBERS CANNOT BE LESS THAN 1 */
  KVR_IERR_NODE_REPEATED = 214,               /* NODE REPEATED IN ELEMENT (IELEM) */
  KVR_IERR_NODE_ID_ABOVE_99999 = 215,         /* NODE ID > 99999 NOT ALLOWED FOR 5 DIGIT TEXT FILE */
  KVR_IERR_MODEL_WRITE = 216,                 /* ERROR IN WRITING TO TEMPORARY FILE ON UNIT (IUNT) */
  KVR_IERR_ELEMENT_ID_BELOW_1 = 217,          /* ELEMENT ID NUMBERS CANNOT BE LESS THAN 1 */
  KVR_IERR_BAD_ITYPE = 218,                   /* INVALID ELEMENT TYPE NUMBER (ITYPE) */
  KVR_IERR_NODE_NOT_IN_MODEL = 219,           /* ELEMENT NODE IS NOT A NODE OF THE MODEL (IELEM) */
  KVR_IERR_ELEMENT_ID_ABOVE_99999 = 221,      /* ELMT ID > 99999 NOT ALLOWED FOR 5 DIGIT TEXT FILE */
  KVR_IERR_MODEL_TOO_LARGE = 222,             /* MODEL IS TOO LARGE (MSIZE) */
  KVR_IERR_DISPLAY_BUILD_FAILED = 223,        /* ERROR BUILDING DISPLAY DATA SETS */
  KVR_IERR_DATASET_END_WRITE = 224,           /* ERROR IN WRITING TO TEMPORARY FILE ON UNIT (IUNT) */
  KVR_IERR_UNIT_READ = 225,                   /* ERROR IN READING TEMPORARY FILE ON UNIT (IUNT) */
  KVR_IERR_COMPONENT_NOT_FOUND = 226,         /* ASSEMBLY COMPONENT NOT FOUND */
  KVR_IERR_COMPONENT_INCOMPLETE = 227,        /* INCOMPLETE MODEL DATA IN ASSEMBLY SUB-COMPONENT */
  KVR_IERR_TRANSFORM_NOT_FOUND = 228,         /* TRANSFORM FOR ASSEMBLY COMPONENT NOT FOUND */
  KVR_IERR_SET_INDEX_CORRUPT = 229,           /* SET INDEX IS CORRUPT */
  KVR_IERR_SET_EXISTS = 231,                  /* NAMED SET ALREADY EXISTS */
  KVR_IERR_SET_ELEMENTS_OUT_OF_ORDER = 233,   /* ELEMENTS IN SET NOT IN SAME ORDER AS IN TOPOLOGY */
  KVR_IERR_TRANSFORMATIONS_EXCESS = 234,      /* TOO MANY TRANSFORMATIONS */
  KVR_IERR_ATTRIBUTE_NAME_USED = 235,         /* ATTRIBUTE NAME ALREADY USED IN THIS LOADCASE */
  KVR_IERR_NODAL_HEADER_UNREADABLE = 236,     /* ERROR IN NODAL RESULTS HEADER RECORD */
  KVR_IERR_NODAL_DATA_UNREADABLE = 237,       /* ERROR IN NODAL RESULTS DATA */
  KVR_IERR_NODE_MISSING = 238,                /* NODE DOES NOT EXIST */
  KVR_IERR_ELEMENT_MISSING = 239,             /* ELEMENT DOES NOT EXIST */
  KVR_IERR_ELEMENT_HEADER_UNREADABLE = 241,   /* ERROR IN READING ELEMENT RESULTS HEADER */
  KVR_IERR_GAUSS_POINTS_UNREADABLE = 242,     /* ERROR IN READING GAUSS POINT COORDINATES */
  KVR_IERR_ELEMENT_DATA_UNREADABLE = 243,     /* ERROR IN ELEMENT RESULTS DATA */
  KVR_IERR_COMBINATION_EXISTS = 244,          /* LOADCASE COMBINATION ALREADY DEFINED */
  KVR_IERR_COMBINATION_EMPTY = 245,           /* NO LOAD CASES IN COMBINATIONS */
  KVR_IERR_BEAM_LOAD_HEADER_UNREADABLE = 246, /* ERROR IN READING BEAM LOAD HEADER */
  KVR_IERR_BEAM_LOAD_DATA_UNREADABLE = 247,   /* ERROR IN READING BEAM LOAD DATA */
  KVR_IERR_BAD_CALCULATION = 248,             /* ILLEGAL CALCULATION NAME */
  KVR_IERR_NO_VALID_NODAL_RESULTS = 249,      /* NO VALID NODAL RESULTS FOUND FOR THIS DATASET */
  KVR_IERR_NO_VALID_ELEMENT_RESULTS = 251,    /* NO VALID ELEMENT RESULTS FOUND FOR THIS DATASET */
  KVR_IERR_NO_VALID_CONSTRAINTS = 252,        /* NO VALID CONSTRAINTS FOUND FOR THIS DATASET */
  KVR_IERR_SYSTEM_ID_NEGATIVE = 253,          /* SYSTEM ID NUMBERS CANNOT BE LESS THAN 0 */
  KVR_IERR_SYSTEM_ID_ABOVE_999999 = 254,      /* SYSTEM ID NUMBERS ABOVE 999999 INVALID */
  KVR_IERR_SYSTEM_ID_ABOVE_99999 = 255,       /* SYSTEM ID ABOVE 99999 INVALID FOR CHARACTER FILE */
  KVR_IERR_ELEMENT_VARIANT_NEGATIVE = 256,    /* LESS THAN ZERO ZORLAK ELEMENT VARIANT (IELVAR) */
  KVR_IERR_NO_VALID_LOCAL_SYSTEMS = 257,      /* NO VALID LOCAL SYSTEMS FOUND FOR THIS DATASET */
  KVR_IERR_NO_VALID_MPCS = 258,               /* NO VALID MPC DEFINITIONS FOUND FOR THIS DATASET */
  KVR_IERR_NO_VALID_GAUSS_POINTS = 259,       /* NO VALID GAUSS COORDINATES FOUND FOR THIS DATASET */
  KVR_IERR_SET_NODES_NOT_ASCENDING = 261,     /* NODES IN SET MUST BE IN ASCENDING ORDER */
  KVR_IERR_RESULTS_RECORD_TOO_LARGE = 262,    /* RESULTS RECORD TOO LARGE FOR DATABASE PAGE */
  KVR_IERR_SCAN_EXISTS = 263,                 /* LOADCASE SCAN ALREADY DEFINED */
  KVR_IERR_SCAN_EMPTY = 264,                  /* NO LOADCASES FOR SCAN */
  KVR_IERR_AXES_RECORD_TOO_LARGE = 265,       /* LOCAL AXIS RECORD TOO LARGE FOR DATABASE PAGE */
  KVR_IERR_GAUSS_RECORD_TOO_LARGE = 266,      /* GAUSS POINT RECORD TOO LARGE FOR DATABASE PAGE */
  KVR_IERR_SYMBOL_SETS_EXIST = 267,           /* SYMBOL SETS ALREADY DEFINED */
  KVR_IERR_SYMBOL_SET_TOO_LONG = 268,         /* SYMBOL SET DEFINITION TOO LONG */
  KVR_IERR_NODE_NAMES_TOO_LARGE = 269,        /* NODE NAME RECORD TOO LARGE FOR DATABASE PAGE */
  KVR_IERR_ELEMENT_NAMES_TOO_LARGE = 270,     /* ELEMENT NAME RECORD TOO LARGE FOR DATABASE PAGE */
  KVR_IERR_NO_MEMORY = 271,                   /* ERROR IN MEMORY ALLOCATION */
  KVR_IERR_DATABASE_LOCKED = 272,             /* DATABASE IS LOCKED. WRITE ACCESS HELD BY PROCESS */
  KVR_IERR_COORDINATES_BEFORE_MPCS = 273,     /* NODAL COORDINATES MUST BE ENTERED BEFORE MPCS */
  KVR_IERR_ASSEMBLY_WRITE = 274,              /* ERROR WRITING TO ASSEMBLY MODEL DATABASE */
  KVR_IERR_NO_WRITE_LOCK = 275,               /* WRITE LOCK CANNOT BE TAKEN. NOTHING IS WRITTEN */
  KVR_IERR_OTHER_THREAD = 297,                /* RUN IS OPEN IN ANOTHER THREAD */
  KVR_IERR_RUN_STOPPED = 298,                 /* RUN STOPPED BY A FAILURE. D.I. MUST BE RESTARTED */
  KVR_IERR_NOT_DETECTED = 299                 /* *** PREVIOUS ERROR NOT SUCCESSFULLY DETECTED *** */
};
/* IERR codes: end */

/* The Fortran module's own answer, beside the library's codes: a text that does not fit
   its length. The library was not called, and no line is written. */
enum { KVR_IERR_TEXT_TOO_LONG = 300 };

/* Finishes the dataset sent on temporary unit IUNT: with database output it is loaded
   into the model's database (a model header sent before it on the same unit opens,
   creates or builds the database), with neutral output written to the neutral text
   file; the unit is then free for the next dataset. IERR 0, else the code of the error
   line written to the message units: 32 while the unit has an error pending, 181 for an
   incomplete dataset (the unit must be cleaned with dll_dierr level 1),
   KVR_IERR_UNIT_NOT_CONNECTED when no file is open on IUNT and
   KVR_IERR_NODE_NOT_IN_MODEL for a topology naming a node the coordinates processed
   before it lack (both: the model is kept, the unit cleaned with dll_dierr level 1 and
   the dataset sent again), 299 with "LUNEU" when the neutral text file did not take the
   dataset; most other codes block every unit until dll_dierr level 2 abandons the
   model, among them 238 for nodal results not in ascending node order and 239 for element
   results not in the order of the topology (the records answered 0 as they came). */
KVR_EXPORT void dll_dilim(int32_t* ierr, int32_t* iunt);

/* Ends the writing road: the datasets still open are processed, the display datasets of
   the last model built, the database closed and the neutral text file ended with
   " 9999". Afterwards dll_diini2 may start the road again. IERR 28 when the road was not
   started; else the code of the last dataset processed (0 when none failed, 181 for one
   left incomplete); a dataset refused before and not cleaned up is abandoned with the
   line "ERROR FOUND IN DATASET ON UNIT" and answers 0; a stop that abandons the model
   answers the error that lost it (a refusal that blocks every unit; for a display build
   that cannot be made 43, the model lacking its coordinates or its topology, or 223, a
   step failed), and a model being created goes with its files; 299 with "LUNEU" when the
   neutral text file did not take its last line. */
KVR_EXPORT void dll_distp(int32_t* ierr);

/* Cleans up after an error: ILEVEL 1 (KVR_ABANDON_DATASET) abandons the dataset on
   temporary unit IUNT, which may then take a new dataset header; ILEVEL 2
   (KVR_ABANDON_MODEL) abandons the whole current model (IUNT is not read), deleting the
   database files of a model being created or built when a unit has an error pending
   (with none, the files stay as those of a create that never finished, which the next
   create of that name replaces). IERR 0, 211 for an unknown unit, 45 for another level,
   46 when the unit needs level 2, 299 when the model's files could not be deleted. */
enum { KVR_ABANDON_DATASET = 1, KVR_ABANDON_MODEL = 2 };
KVR_EXPORT void dll_dierr(int32_t* ilevel, int32_t* ierr, int32_t* iunt);

/* ---- Reading a saved model: the query session --------------------------------------

   dll_ustrt2 opens a saved model and starts a query session; the other routines below
   read the model of the session. Node and element numbers cross these routines shifted
   by the model's numbering offsets (model-size positions 17 and 18). Each query answers
   in its last argument: 0 done, 1 number out of range, 2 entity missing, 3 to 5 as the
   routine says, 9 the caller's array too small. A code line holds one character per
   int32_t, the character in the lowest byte and three blanks above it. A query that
   cannot be carried through (a damaged model, memory run out) answers as its routine
   refuses, the session stays, and one line among the library's messages on standard
   output names what failed.

   A session belongs to the thread whose dll_ustrt2 started it, as a run of the writing
   road does: a query from another thread answers KVR_QUERY_NOT_OWNER (97) and reads
   nothing (dll_usize and dll_usiz2, which have no status, answer every count 0; the
   routines without a status leave their out-arguments as they refuse), and so does a
   dll_ustrt2 from another thread while the session's thread lives. A session ends at its
   thread's next dll_ustrt2, at its thread's end (any thread may then start the next; until
   then every query answers 97) or when a run of the writing road opens, which takes the
   store over (every query answers 97 until the next dll_ustrt2). The model file stays
   open while its session lasts; that of a session that ended is closed by the next call
   of any thread. While a run of the writing road is open, dll_ustrt2 answers
   KVR_USTRT2_RUN_OPEN and changes nothing. */

/* The statuses every query shares, and the refusals of the routines whose own codes
   answer a query that cannot be carried through. */
enum {
  KVR_QUERY_DONE = 0,
  KVR_QUERY_OUT_OF_RANGE = 1,  /* a number out of range, or an entity of another kind */
  KVR_QUERY_MISSING = 2,       /* the entity does not exist */
  KVR_QUERY_TOO_SMALL = 9,     /* the caller's array is too small */
  KVR_QUERY_NOT_OWNER = 97,    /* the session open is not this thread's: nothing was read */
  KVR_UNODEG_NO_NODE = 3,
  KVR_UFACG2_NO_ELEMENT = 3,
  KVR_UEFAC2_UNREADABLE = 4,
  KVR_UEFACE_OUT_OF_RANGE = 4
};

/* The shape codes: the element library's numbering of the forms of elements, by which
   the reading road knows an element. SHAPE of dll_ueface, dll_uefac2 and dll_upfn is one,
   and so is ELTYPE of dll_uelemg and dll_ugelem and position 15 of the descriptions of
   dll_uline2, dll_uline3, dll_usurf2 and dll_ubody2 (the shape of the entity's elements,
   0 when it has none). A shape code is not an element type of the writing road
   (KVR_ELEMENT_...): the hexahedron HE8 is element type 1 and shape 13, and shape 1 is
   the beam BE2. Each is given with its name, node count, family and the element type of
   the same form where there is one (docs/reference.md, "Shape codes", lists them; its
   "Node order" gives the faces and edges by which the queries number them). */
/* shape codes: begin (generated by kvr_publicnames; regenerate with the target update_public_names) */
enum {
  KVR_SHAPE_BE2 = 1,      /* BE2: 2 nodes, line; element type KVR_ELEMENT_BE2 */
  KVR_SHAPE_BE3 = 2,      /* BE3: 3 nodes, line; element type KVR_ELEMENT_BE3 */
  KVR_SHAPE_TR3 = 3,      /* TR3: 3 nodes, triangle; element type KVR_ELEMENT_TR3 */
  KVR_SHAPE_QU4 = 5,      /* QU4: 4 nodes, quadrilateral; element type KVR_ELEMENT_QU4 */
  KVR_SHAPE_TR6 = 7,      /* TR6: 6 nodes, triangle; element type KVR_ELEMENT_TR6 */
  KVR_SHAPE_CODE_8 = 8,   /* no name: 8 nodes; no element type */
  KVR_SHAPE_QU8 = 9,      /* QU8: 8 nodes, quadrilateral; element type KVR_ELEMENT_QU8 */
  KVR_SHAPE_QU9 = 10,     /* QU9: 9 nodes, quadrilateral; element type KVR_ELEMENT_QU9 */
  KVR_SHAPE_PE6 = 11,     /* PE6: 6 nodes, wedge; element type KVR_ELEMENT_PE6 */
  KVR_SHAPE_TE4 = 12,     /* TE4: 4 nodes, tetrahedron; element type KVR_ELEMENT_TE4 */
  KVR_SHAPE_HE8 = 13,     /* HE8: 8 nodes, hexahedron; element type KVR_ELEMENT_HE8 */
  KVR_SHAPE_PE15 = 14,    /* PE15: 15 nodes, wedge; element type KVR_ELEMENT_PE15 */
  KVR_SHAPE_HE16 = 15,    /* HE16: 16 nodes, hexahedron; no element type */
  KVR_SHAPE_TE10 = 16,    /* TE10: 10 nodes, tetrahedron; element type KVR_ELEMENT_TE10 */
  KVR_SHAPE_HE20 = 17,    /* HE20: 20 nodes, hexahedron; element type KVR_ELEMENT_HE20 */
  KVR_SHAPE_HE27 = 18,    /* HE27: 27 nodes, hexahedron; no element type */
  KVR_SHAPE_P_EL = 20,    /* P-EL: 1 node, point; element type KVR_ELEMENT_P_EL */
  KVR_SHAPE_BE4 = 21,     /* BE4: 4 nodes, line; element type KVR_ELEMENT_BE4 */
  KVR_SHAPE_BE5 = 22,     /* BE5: 5 nodes, line; element type KVR_ELEMENT_BE5 */
  KVR_SHAPE_TR9 = 23,     /* TR9: 9 nodes, triangle; element type KVR_ELEMENT_TR9 */
  KVR_SHAPE_QU12 = 24,    /* QU12: 12 nodes, quadrilateral; element type KVR_ELEMENT_QU12 */
  KVR_SHAPE_TR12 = 25,    /* TR12: 12 nodes, triangle; no element type */
  KVR_SHAPE_CODE_26 = 26, /* no name: 16 nodes; no element type */
  KVR_SHAPE_TR15 = 27,    /* TR15: 15 nodes, triangle; element type KVR_ELEMENT_TR15 */
  KVR_SHAPE_TE16 = 28,    /* TE16: 16 nodes, tetrahedron; element type KVR_ELEMENT_TE16 */
  KVR_SHAPE_PE24 = 29,    /* PE24: 24 nodes, wedge; element type KVR_ELEMENT_PE24 */
  KVR_SHAPE_HE32 = 30,    /* HE32: 32 nodes, hexahedron; element type KVR_ELEMENT_HE32 */
  KVR_SHAPE_IP11 = 41,    /* IP11: 2 nodes, interface, line; element type KVR_ELEMENT_IP11 */
  KVR_SHAPE_IL22 = 42,    /* IL22: 4 nodes, interface, surface; element type KVR_ELEMENT_IL22 */
  KVR_SHAPE_IL32 = 43,    /* IL32: 5 nodes, interface, surface; element type KVR_ELEMENT_IL32 */
  KVR_SHAPE_IL33 = 44,    /* IL33: 6 nodes, interface, surface; element type KVR_ELEMENT_IL33 */
  KVR_SHAPE_IL44 = 45,    /* IL44: 8 nodes, interface, surface; element type KVR_ELEMENT_IL44 */
  KVR_SHAPE_IL55 = 46,    /* IL55: 10 nodes, interface, surface; element type KVR_ELEMENT_IL55 */
  KVR_SHAPE_IS33 = 47,    /* IS33: 6 nodes, interface, solid; element type KVR_ELEMENT_IS33 */
  KVR_SHAPE_IS44 = 48,    /* IS44: 8 nodes, interface, solid; element type KVR_ELEMENT_IS44 */
  KVR_SHAPE_IS84 = 49,    /* IS84: 12 nodes, interface, solid; element type KVR_ELEMENT_IS84 */
  KVR_SHAPE_IS66 = 50,    /* IS66: 12 nodes, interface, solid; element type KVR_ELEMENT_IS66 */
  KVR_SHAPE_IS88 = 51,    /* IS88: 16 nodes, interface, solid; element type KVR_ELEMENT_IS88 */
  KVR_SHAPE_SP8 = 60,     /* SP8: 8 nodes, spring; element type KVR_ELEMENT_SP8 */
  KVR_SHAPE_SP10 = 61     /* SP10: 10 nodes, spring; element type KVR_ELEMENT_SP10 */
};
/* shape codes: end */

/* Opens the model file NAME (80 characters; leading and trailing blanks, tabs and NULs
   are ignored) for reading and starts a session. WORK (SIZE words) is lent to the
   library and not written. STATUS: 0 ready; 1 the file could not be opened; 2 not a
   usable model file, or one whose loading had to be given up (a line among the library's
   messages names what failed: the file, the array, the record); 4 the command keyword
   table failed; 5 the in-memory store could not be set up, or memory ran out during the
   start; 6 a run of the writing road is open in the process (nothing was done; start
   the session after its dll_distp); 9 SIZE is below twice the highest node number (the
   model is loaded, the session data are not built); 97 (KVR_QUERY_NOT_OWNER) the session
   open is another thread's (nothing was done). After 1, 2 and 5 no model is loaded: the
   size vector is all 0. STATUS 3 (KVR_USTRT2_NAME_TOO_LONG), a NAME of more than 80
   characters, is the Fortran module's answer, given without calling the library: from C
   the name is always 80 characters.
   A file not loaded (2, 5) is named in one line on standard output (unit 6, the reading
   road's message unit), indented and without the "Kvr7dbio:" label that the writing
   road's stray lines carry on standard error: "*** Model file NAME not loaded: WHY",
   NAME the file name as given, WHY what failed ("not a model file, " and the reason, or
   the failing routine's own line naming the file, array or record; with 5 "memory ran
   out", where memory allows the line at all); the
   message lines of the library's checks (such as E1150 for a header page it refuses) come
   before it there. A file that cannot be opened (1) writes no line. A query that cannot
   be carried through writes "*** Query refused: WHY" the same way (on standard error
   before any dll_ustrt2). */
enum { KVR_USTRT2_NAME_LENGTH = 80 };
enum {
  KVR_USTRT2_READY = 0,
  KVR_USTRT2_OPEN_FAILED = 1,
  KVR_USTRT2_NOT_A_MODEL = 2,
  KVR_USTRT2_NAME_TOO_LONG = 3,
  KVR_USTRT2_KEYWORD_TABLE = 4,
  KVR_USTRT2_NO_STORE = 5,
  KVR_USTRT2_RUN_OPEN = 6,
  KVR_USTRT2_WORK_TOO_SMALL = 9
};
KVR_EXPORT void dll_ustrt2(char* name, int32_t* work, int32_t* size, int32_t* status);

/* The model-size vector: SIZES[20] (dll_usize) or SIZES[50] (dll_usiz2, positions 33 to
   50 zero): 1 points, 2 lines, 3 surfaces, 4 bodies, 5 shapes, 6 highest node, 7 the most
   nodes of an element, 8 highest element, 9 sets, 10 materials, 11 physical properties,
   12 conditions, 13 loads, 14 curves, 15 the node limit of one entity, 16 coordinate
   systems, 17 and 18 the node and element numbering offsets, 19 element groups, 20 the
   largest load value 3; dll_usiz2 adds further counts and the descriptor record words
   in positions 21 to 32. */
KVR_EXPORT void dll_usize(int32_t* sizes);
KVR_EXPORT void dll_usiz2(int32_t* sizes);

/* Point NUMBER: its NAME (8 characters) and coordinates XYZ[3]. STATUS 0, 1, 2 (a
   deleted point); on 1 and 2 nothing is written. */
enum { KVR_UPNT2_NAME_LENGTH = 8 };
KVR_EXPORT void dll_upnt2(int32_t* number, char* name, float* xyz, int32_t* status);

/* The coordinates XYZ[3] of node NODE. STATUS 0, or 1 (XYZ not written). */
KVR_EXPORT void dll_unode(int32_t* node, float* xyz, int32_t* status);

/* The COUNT nodes of element ELEMENT into NODES, which holds model-size position 7
   numbers. STATUS 0, or 1 (COUNT 0) for an element out of range or without nodes. */
KVR_EXPORT void dll_uelem(int32_t* element, int32_t* nodes, int32_t* count, int32_t* status);

/* The NAME (8 characters) of entity NUMBER of KIND (0 the model, 1 point, 2 line,
   3 surface, 4 body, 7 set, 10 material, 30 load, 33 condition ...). STATUS 0; 1 and
   "????????" for a kind without names; 2 the entity does not exist (NAME not written). */
enum { KVR_UNAMG2_NAME_LENGTH = 8 };
KVR_EXPORT void dll_unamg2(int32_t* kind, int32_t* number, char* name, int32_t* status);

/* TEXT (80 characters) receives the characters of codes 1..N (N above 80 counts as 80),
   blank-padded. */
enum { KVR_UA1CHA_TEXT_LENGTH = 80 };
KVR_EXPORT void dll_ua1cha(int32_t* codes, int32_t* n, char* text);

/* Stores the characters of TEXT (*LENGTH characters; a negative length counts as 0) up
   to "*.", a NUL or its last non-blank character as codes from CODES[START] (counting
   from 1) on; LAST is the position of the last code stored, START - 1 when none was (and
   always for a START below 1, which stores nothing). */
KVR_EXPORT void dll_uslcha(char* text, int32_t* length, int32_t* start, int32_t* codes,
                           int32_t* last);

/* Upper-cases the codes at positions FIRST..LAST (within 1..255) in place. */
KVR_EXPORT void dll_ucconv(int32_t* codes, int32_t* first, int32_t* last);

/* The next token of the code line between positions START and LAST: KIND 0 only
   blanks, 1 a name or text, 2 an integer, 3 a real, 4 to 9 separators, -1 "/", negative
   codes for malformed numbers and texts; FIRST and END its positions; IVALUE and RVALUE
   the value of a number. MODE 0 to 9 chooses how texts are taken. */
KVR_EXPORT void dll_udecod(int32_t* codes, int32_t* start, int32_t* last, int32_t* mode,
                           int32_t* kind, int32_t* first, int32_t* end, int32_t* ivalue,
                           float* rvalue);

/* Line NUMBER: its NAME (8 characters), its LENGTH and its description DESC: 1 0, 2 and 3
   the end points, 4 the element divisions, 5 and 6 by line type (arc: axis point and
   centre; type 3 words 5 and 6; type 4 the first and last node; type 5 word 5; type 6 the
   geometry record), 7 0, 8 and 9 the first and last element (shifted by the element
   offset), 10 the coordinate system, 11 the material, 12 the physical property, 13 the
   element group, 14 the line type, 15 the shape code of its elements (KVR_SHAPE_...; 0
   unmeshed), 16 the units part of the group word. On a line of type 6 dll_uline2 puts in
   position 4 the bits of the REAL curve parameter at the line's start. A composite line
   (type 9) answers positions 2 to 4 and 14 only (4 is 0), without its length; dll_uline3
   adds in position 6 its member count m, in positions 17 to 16 + m its members (at most 20)
   and in position 4 the sum of their divisions, so its DESC must hold 16 + m numbers.
   STATUS 0; 1 NUMBER out of range; 2 no such line (nothing written); 3 the line is shorter
   than the model tolerance; 4 the length of an arc or curve is its chord; 5 a line type the
   length knows nothing of (LENGTH 0). */
enum { KVR_ULINE2_NAME_LENGTH = 8, KVR_ULINE3_NAME_LENGTH = 8, KVR_ULINE3_DESC_WORDS = 36 };
KVR_EXPORT void dll_uline2(int32_t* number, char* name, int32_t* desc, float* length,
                           int32_t* status);
KVR_EXPORT void dll_uline3(int32_t* number, char* name, int32_t* desc, float* length,
                           int32_t* status);

/* Surface NUMBER: its NAME (8 characters) and description DESC[16]: 1 to 5 surface words 1
   to 5 (2 to 5 the boundary lines; from surface type 6 on position 2 is one step nearer 0),
   6 word 6 div 10000, 7 word 12, then as for a line: 8 and 9 the element range (the offset
   alone when unmeshed), 10 coordinate system, 11 material, 12 physical property, 13 element
   group, 14 the surface type, 15 the shape code of its elements (KVR_SHAPE_...: the stored
   element-type code plus 2; 0 unmeshed), 16 the units part. STATUS 0; 1 out of range; 2 no
   such surface (nothing written). */
enum { KVR_USURF2_NAME_LENGTH = 8 };
KVR_EXPORT void dll_usurf2(int32_t* number, char* name, int32_t* desc, int32_t* status);

/* Body NUMBER: its NAME (8 characters) and description DESC[16]: 1 to 7 body words 1 to 7
   (1 the type, 2 and 3 the bottom and top surfaces, 4 the first side face or, for body
   types 4 and 5, the surface set, one step nearer 0), 8 and 9 the element range, 10
   coordinate system, 11 material, 12 physical property, 13 element group, 14 the body
   type, 15 the shape code of its elements (KVR_SHAPE_...: the stored element-type code
   plus 10; 0 unmeshed), 16 the units part. STATUS 0; 1 out
   of range; 2 no such body (nothing written). */
enum { KVR_UBODY2_NAME_LENGTH = 8 };
KVR_EXPORT void dll_ubody2(int32_t* number, char* name, int32_t* desc, int32_t* status);

/* The members of KIND (1 point, 2 line, 3 surface, 4 body) of set SET into MEMBERS
   (SIZE numbers), COUNT of them, and the set's NAME (8 characters). STATUS 0; 2 no such
   set; 3 no sets, or no member of KIND; 9 more members than SIZE (COUNT = SIZE). */
enum { KVR_USET2_NAME_LENGTH = 8 };
KVR_EXPORT void dll_uset2(int32_t* set, int32_t* kind, char* name, int32_t* members,
                          int32_t* size, int32_t* count, int32_t* status);

/* The COUNT nodes of entity NUMBER of KIND (0 all nodes, 1 point, 2 line, 3 surface,
   4 body, 7 set) into NODES (SIZE numbers), each once. STATUS 0; 1 another KIND; 2 the
   entity has more nodes than the library collects for one entity (a message names it;
   the nodes collected are returned); 3 no node; 9 NODES is too small (COUNT 0). */
KVR_EXPORT void dll_unodeg(int32_t* kind, int32_t* number, int32_t* count, int32_t* nodes,
                           int32_t* size, int32_t* status);

/* The elements of entity NUMBER of KIND (0 the whole model, 1 point, 2 line, 3 surface, 4
   body): FIRST and LAST, ELTYPE the shape code of its elements (KVR_SHAPE_..., not an
   element type of the writing road; KVR_SHAPE_P_EL for a point with an element), units part
   UNITS, MATERIAL, PROPERTY and element GROUP. The whole model answers its first and last
   element and 0 for the rest. STATUS 0; 1 NUMBER out of range or another KIND; 2 the entity
   does not exist; 3 a composite line; 4 the entity is not meshed (FIRST 0). On status 1 to
   4 UNITS and GROUP are 0 and, but for status 4's FIRST and LAST, nothing else is written. */
KVR_EXPORT void dll_uelemg(int32_t* kind, int32_t* number, int32_t* first, int32_t* last,
                           int32_t* eltype, int32_t* units, int32_t* material,
                           int32_t* property, int32_t* group, int32_t* status);

/* The owner of element ELEMENT: the KIND (1 point, 2 line, 3 surface, 4 body) and NUMBER of
   the entity whose elements hold it, with ELTYPE (the element's shape code, KVR_SHAPE_...),
   UNITS, MATERIAL and GROUP as dll_uelemg answers them for that entity; an element
   attribute region that holds the element gives its own MATERIAL. An element no entity owns
   is answered with owner 0, 0 and element data 0. STATUS 0, or 1 for an element out of
   range or without nodes. PROPERTY, the seventh argument, is the one argument taken by
   value: the library writes the element's property into its own copy, so the caller never
   receives it. */
KVR_EXPORT void dll_ugelem(int32_t* element, int32_t* kind, int32_t* number, int32_t* eltype,
                           int32_t* units, int32_t* material, int32_t property,
                           int32_t* group, int32_t* status);

/* Material NUMBER: its NAME (8 characters), the NAME2 (8) and INTEGER value 2 (WORD) of
   the entry it refers to, and its COUNT data values into VALUES (SIZE reals). STATUS 0;
   1 NUMBER out of range; 2 no such material (COUNT -10); 3 the material descriptors of
   the session are in use (checked first); 9 SIZE below COUNT (COUNT tells the room
   needed). NAME2 and WORD are not written when the referred entry is missing. */
enum { KVR_UMAT3_NAME_LENGTH = 8, KVR_UMAT3_NAME2_LENGTH = 8 };
KVR_EXPORT void dll_umat3(int32_t* number, char* name, char* name2, int32_t* word,
                          int32_t* count, float* values, int32_t* size, int32_t* status);

/* Physical property NUMBER: as dll_umat3 (NAME and NAME2 blank-filled first), with the
   INTEGER values 2, 3 and 4 of the entry it refers to in W2, W3 and W4. Values that hold
   point numbers are replaced by the points' coordinates, each only when its three values
   lie within COUNT and SIZE and the point exists; W2 becomes 2 when value 1 is such a
   reference, W3 one more than the property's reference bits. */
enum { KVR_UPHYS4_NAME_LENGTH = 8, KVR_UPHYS4_NAME2_LENGTH = 8 };
KVR_EXPORT void dll_uphys4(int32_t* number, char* name, char* name2, int32_t* w4, int32_t* w2,
                           int32_t* w3, int32_t* count, float* values, int32_t* size,
                           int32_t* status);

/* The text items of VALUES (value 1 the item count; each item a word count of at most 20
   and that many words of four characters) as COUNT lines of 80 characters in LINES, each
   word of an item (up to the next blank) a line, with its length in LENGTHS. LINES and
   LENGTHS hold MAX entries; they are blank-filled and zeroed first. STATUS 0; 1 the item
   count is 0. MAX 0 or less writes nothing (COUNT 0, STATUS 0). dll_uphyse answers the
   same. */
enum { KVR_UMATE_LINE_LENGTH = 80, KVR_UPHYSE_LINE_LENGTH = 80 };
KVR_EXPORT void dll_umate(float* values, int32_t* spare, int32_t* max, int32_t* count,
                          int32_t* lengths, char* lines, int32_t* status);
KVR_EXPORT void dll_uphyse(float* values, int32_t* spare, int32_t* max, int32_t* count,
                           int32_t* lengths, char* lines, int32_t* status);

/* The neighbour (NKIND, NNUMBER) of entity NUMBER of KIND (1 point, 2 line, 3 surface):
   the entity itself when it has elements (MODE 0), else the first meshed line ending in
   a point, surface holding a line (then, in MODE 0, body holding one of the line's
   surfaces) or body holding a surface. A restriction RKIND 1 to 4 with RNUMBER above 0
   is answered as it is; RKIND 7 searches only the members of set RNUMBER, which are
   written into WORK: WORK must hold every member of that set. MODE 1 searches only the
   surfaces of a line. SPARE is not read. STATUS 0 found; 1 an entity or restriction out
   of range or of a wrong kind; 2 nothing adjacent. */
KVR_EXPORT void dll_uadjge(int32_t* kind, int32_t* number, int32_t* rkind, int32_t* rnumber,
                           int32_t* nkind, int32_t* nnumber, int32_t* work, int32_t* spare,
                           int32_t* mode, int32_t* status);

/* Coordinate system NUMBER: its TYPE (1 Cartesian, 2 spherical, 3 cylindrical, 4 conical),
   its first and second AXES (x in 1-3, y in 4-6), its defining nodes NODE1 (origin), NODE2
   (on the third axis) and NODE3 (internal numbers), and the COUNT nodes that refer to it in
   NODES, ascending, as external numbers. SIZE must be at least the highest node number.
   STATUS 0; 9 SIZE too small (tested first, nothing written); 1 NUMBER out of range; 2 no
   such system, or a defining node outside the model (nothing written); 3 no node refers
   to it (the rest written). */
KVR_EXPORT void dll_ucsys2(int32_t* number, int32_t* type, float* axes, int32_t* node1,
                           int32_t* node2, int32_t* node3, int32_t* count, int32_t* nodes,
                           int32_t* size, int32_t* status);

/* The first and second local DIRECTIONS (three reals each) at POINT of a system of TYPE
   with first and second AXES (three reals each) about ORIGIN: type 1 the axes; 2
   (spherical) radial and meridional; 3 (cylindrical) radial and tangential, the axes on
   the system's axis. Any other TYPE writes nothing. */
KVR_EXPORT void dll_ucocyl(int32_t* type, float* axes, float* origin, float* point,
                           float* directions);

/* Load NUMBER: its NAME and the NAME of its DESCRIPTION (8 characters each; blank without
   a description), the load TYPE of the description, the words 3 and 7 to 10, the first
   target (KIND, ENTITY: kind 42 for a stored 5, kind 46 for a 6, set numbers as the
   queries count them; for a load of type 2 or more on another kind the first and last of
   its target records), the second target (KIND2, ENTITY2) and its COUNT values into
   VALUES (SIZE reals). STATUS 0; 1 out of range; 2 no such load; 3 a load of type 3
   (values not read); 4 the description's flag is 0, or there is no description (every
   output written); 9 SIZE below COUNT (only COUNT written). */
enum { KVR_ULOAD4_NAME_LENGTH = 8, KVR_ULOAD4_DESCRIPTION_LENGTH = 8 };
KVR_EXPORT void dll_uload4(int32_t* number, char* name, char* description, int32_t* word3,
                           int32_t* type, int32_t* word7, int32_t* word8, int32_t* word9,
                           int32_t* word10, int32_t* kind, int32_t* entity, int32_t* kind2,
                           int32_t* entity2, int32_t* count, float* values, int32_t* size,
                           int32_t* status);

/* The first target of load NUMBER as stored (KIND 5 and 6 untranslated; the number less 1
   for kinds 6 and 7). STATUS 0, 1, 2. */
KVR_EXPORT void dll_uloadp(int32_t* number, int32_t* kind, int32_t* entity, int32_t* status);

/* The target entity (KIND, ENTITY) of target record RECORD (0 asks for nothing: zeros; a
   negative RECORD takes KIND and ENTITY as given) and whether it has elements: MESHED 1
   a meshed line, 2 a line without, 3 a meshed surface, 4 a surface without, 0 for kinds
   0, 1 and 4. STATUS 0; 1 RECORD is no target record of the session (zeros). */
KVR_EXPORT void dll_uloade(int32_t* record, int32_t* kind, int32_t* entity, int32_t* meshed,
                           int32_t* status);

/* The target (KIND, ENTITY) of target record RECORD and the second target (KIND2, ENTITY2)
   of its load, with their RELATION: 1 line-line, 2 line-surface, 3 surface-surface, 4
   surface-body, 5 body-body, 6 point-point, 7 point-line, 8 line-body; a set as second
   target gives 7, 2 or 4 by the first kind without a search. APART 1 when the second
   target is not adjacent (KIND2, ENTITY2, RELATION 0). A RECORD that is no target record
   of the session, or whose load is missing, gives zeros. */
KVR_EXPORT void dll_ulode2(int32_t* record, int32_t* kind, int32_t* entity, int32_t* kind2,
                           int32_t* entity2, int32_t* relation, int32_t* apart);

/* The distributed load of DISTRIBUTION (a type -8 entry), within VARIATION (type -9) and
   in coordinate system SYSTEM (0 each for none), at POSITION (3 reals, global; never
   written) in target KIND 2 line, 3 surface, 4 body number ENTITY; KIND -5 takes POSITION
   as ENTITY parametric coordinates. MODE 0 reads the records into RECORD (SIZE integers)
   and caches them; the flag word returned (1) reuses them for the next points of the load,
   RECORD passed back unchanged. APPLIES 1 when the load acts at the point, VALUE its factor
   (1.0 without distribution), AXES the local axes in columns (3 x 3, the identity without
   system). A missing distribution comes back as 0. STATUS 0 (also for a point outside the
   variation: APPLIES 0); 1 a number out of range or negative, a degenerate system, no
   parametric position, an unknown function; 9 the distribution longer than SIZE. */
KVR_EXPORT void dll_uleval(int32_t* mode, int32_t* variation, int32_t* distribution,
                           int32_t* system, float* position, int32_t* kind, int32_t* entity,
                           int32_t* applies, float* value, float* axes, int32_t* record,
                           int32_t* size, int32_t* status);

/* ---- Curves ------------------------------------------------------------------------- */

/* Curve NUMBER (1 to dll_usize 14): its NAME (15 characters), TYPE (1 table, 2 step, 3
   ramp, 4 sine, 5 exponential), FILLET factor and REPEAT count. MODE 0 answers the
   parameters of types 2 to 5 in VALUES, MODE 1 (and a table in either mode) the points
   x1, y1, x2, y2, ...; WRITTEN the count of values. WORK (WSIZE integers) receives the
   curve record and, beside it, the points. STATUS 0; 1 no such curve; 3 a bad mode or
   record, or WORK too small (then WORK is untouched when the record does not fit); 4
   VALUES (VSIZE reals) too small; 9 the fillets need more work space. */
enum { KVR_UCURVT_NAME_LENGTH = 15 };
KVR_EXPORT void dll_ucurvt(int32_t* number, int32_t* mode, char* name, int32_t* type,
                           float* fillet, int32_t* repeat, int32_t* work, int32_t* wsize,
                           float* values, int32_t* vsize, int32_t* written, int32_t* status);

/* ---- Constraints, prescribed values, rigid beams, equations and connections ----------

   FLAGS arrays hold 16 integers. The flags of a node are 0 or 1; those of a condition
   record are the bits of its flag word times the word's sign (0 and -1 for a negative
   word). Entity codes are number x 10 + kind, a set's number as the queries count it. */

/* The flags 17 to 31 of node NODE in FLAGS[0..14] (FLAGS[15] = 0) and the node's
   coordinate system in SYSTEM. STATUS 0, or 1 for a node out of range (nothing written). */
KVR_EXPORT void dll_ucone3(int32_t* node, int32_t* flags, int32_t* system, int32_t* status);

/* As dll_ucone3 with the flags 1 to 16; SPARE is set to 0. */
KVR_EXPORT void dll_ucons3(int32_t* node, int32_t* flags, int32_t* system, int32_t* spare,
                           int32_t* status);

/* Prescribed value NUMBER (a condition of type 9): its NAME (8 characters), the KIND and
   ENTITY of its target, DOF the lowest of its flags 1 to 16 that is set, VALUE its value
   and IVALUE its integer value (the nearest, halves away from zero). KIND, ENTITY, DOF and
   VALUE are cleared first. STATUS 0; 1 NUMBER out of range or no such condition; 2 a
   condition of another type (only NAME written), or none of the flags 1 to 16 set (the
   other outputs written). */
enum { KVR_UPRESC_NAME_LENGTH = 8 };
KVR_EXPORT void dll_upresc(int32_t* number, char* name, int32_t* kind, int32_t* entity,
                           int32_t* dof, float* value, int32_t* ivalue, int32_t* status);

/* Rigid beam NUMBER (type 5): LIST (SIZE words) receives, for each node of its first
   target but the master (the first node of its second target), the triple node, 1,
   master, and a closing 0; FLAGS its flags. STATUS 0; 1 NUMBER out of range; 2 no such
   condition; 3 the model has no nodes; 5 a condition of another type; 9 LIST cannot hold
   the triples and the 0 (it holds those that fit, closed by 0); else the status of a
   target's node list, as dll_unodeg's. */
KVR_EXPORT void dll_urbeam(int32_t* number, int32_t* list, int32_t* size, int32_t* flags,
                           int32_t* status);

/* Equation NUMBER (its head record: type 8, form 2): NODE the dependent node (the first
   of its target's nodes), FLAGS its flags, VALUE6 and VALUE4 its values 6 and 4, TERMS the
   number of its term records. For term j (in ascending condition number):
   TERMFLAGS[16 (j - 1) .. 16 j - 1] its flags, FACTORS[j - 1] its factor, and in LIST
   (SIZE words) the number of its target's nodes other than the dependent node followed by
   those nodes; a 0 closes LIST. TERMFLAGS and FACTORS must hold 16 words and one word for
   every term of the equation (it has at most one term per node of the model). STATUS 0;
   1 NUMBER out of range; 2 no such condition; 3 the dependent target has no node, or the
   equation has no term; 5 no head record; 9 more terms than nodes, or LIST cannot hold
   the counts, the nodes and the 0; else the status of a term's node list. */
KVR_EXPORT void dll_uequa(int32_t* number, int32_t* list, int32_t* size, int32_t* node,
                          int32_t* flags, float* value6, int32_t* terms, int32_t* termflags,
                          float* factors, float* value4, int32_t* status);

/* Condition NUMBER field by field: its NAME (8 characters), TYPE (the type word's last two
   digits), the entity codes CODE1 and CODE2 of its targets and VALUE its value 6. For
   types up to 4 FLAGS1 and FLAGS2 receive the flags of its word 2 and of its word 4 (word
   2 again when word 4 is 0): flags 17 to 31 and a cleared 16th for type 4, flags 1 to 16
   otherwise; for other types only their first six positions are cleared. STATUS 0; 1
   NUMBER out of range; 2 no such condition. */
enum { KVR_UBDRY3_NAME_LENGTH = 8 };
KVR_EXPORT void dll_ubdry3(int32_t* number, char* name, int32_t* type, int32_t* code1,
                           int32_t* flags1, int32_t* code2, int32_t* flags2, float* value,
                           int32_t* status);

/* Connection NUMBER (type 7; the hundreds digit of its type word is the matching mode):
   LIST (SIZE words) receives, for each dependent node, the node, the count n of the nodes
   it follows and those n nodes, and an entry 0 at the end; FLAGS its flags. LIST is work
   space too. Two sides whose lines are meshed finely and coarsely (2c - 1 and c nodes) are
   paired along their meshes, which needs room for the highest node number plus 19 words a
   line of the model plus 80000 words; otherwise each node of one side follows the nearest
   of the other (mode 1: nearest in position about each side's centroid), and a warning is
   written first when both sides hold 500 nodes or more. STATUS 0; 1 NUMBER out of range;
   2 no such condition; 3 not a connection; 4 a side without nodes; 5 sides of different
   node counts, or in mode 1 a side whose first node lies at its centroid; 9 LIST too
   short; else 1, 3 or 4 when neither way applies. */
KVR_EXPORT void dll_uconct(int32_t* number, int32_t* list, int32_t* size, int32_t* flags,
                           int32_t* status);

/* The face of element ELEMENT (SHAPE its shape code, KVR_SHAPE_...) that its nodes on
   the entity of KIND and NUMBER (as dll_unodeg takes them) make up. TARGET 2 (an edge) or
   4 (a face) orders the nodes corners first; FACENODES is how many of the element's nodes
   lie on the entity. The entity's nodes are put into WORK (SIZE words) behind its first
   START words. FACE from 1 a face of a solid or an edge of a plane element, from -1
   an edge of a solid, 0 the whole element or a side of an interface element. STATUS 0;
   4 ELEMENT out of range; 5 none of the element's nodes on the entity, or not FACENODES
   of them; 6 no face matches (FACE not written); 9 START outside 0..SIZE; else the
   status of the entity's node list, as dll_unodeg's. */
KVR_EXPORT void dll_ueface(int32_t* element, int32_t* shape, int32_t* kind, int32_t* number,
                           int32_t* target, int32_t* facenodes, int32_t* work, int32_t* size,
                           int32_t* start, int32_t* face, int32_t* status);

/* The faces or edges of element ELEMENT (host numbering; SHAPE its shape code,
   KVR_SHAPE_..., as dll_uelemg answers it for the entity that owns the element) that lie
   on entity NUMBER of KIND (1 point, 2 line, 3 surface), by TARGET: 1, 3, 5, 6 the element
   itself (one face, 0); 2 edges of plane elements on the line; 4 faces of solids on the
   surface; 7 the end of a line element at the point (1 its first node, 2 its last); 8
   edges of solids on the line. FACES (6 words) receives FACECOUNT of them. WORK (SIZE
   words) holds from word START + 1 the NODECOUNT nodes of the entity (0: they are
   collected there), and a neighbour list after them: MODE 0 for the first element of an
   entity searches the neighbouring entity (RKIND, RNUMBER restrict it as for dll_uadjge)
   and builds the list, any other MODE reuses it, so the host leaves those words alone
   between the calls. STATUS 0; 1 or 2 from the neighbour search (MODE 0); 4 the element
   cannot be read; 5 too few or too many of its corners lie on the entity; 6 no face lies
   on it; 9 START below 0, START + NODECOUNT beyond SIZE, or no room for a list. */
KVR_EXPORT void dll_uefac2(int32_t* mode, int32_t* element, int32_t* shape, int32_t* kind,
                           int32_t* number, int32_t* rkind, int32_t* rnumber, int32_t* target,
                           int32_t* nodecount, int32_t* work, int32_t* size, int32_t* start,
                           int32_t* faces, int32_t* facecount, int32_t* status);

/* The elements that carry entity NUMBER of KIND (1 point, 2 line, 3 surface): the carrier
   (CARRIERKIND, CARRIERNUMBER) is the entity itself when it has elements, else the first
   line ending in the point, surface or body holding the line, or body holding the
   surface; RKIND 1 to 4 with RNUMBER above 0 names the carrier, RKIND 7 searches only the
   members of set RNUMBER. WORK (SIZE words, at least 80000) receives the ELEMENTCOUNT
   elements (host numbering, at most 40000) in its first words; the words from 40001 on
   are scratch. Of the first element: FACE (an edge or face; negative an edge of a solid;
   1 or 2 a beam end), FACENODES (16 words, the first 9 cleared) its FACENODECOUNT local
   positions, ORIENTATION -1 when its nodes had to be turned, 0 for an edge of a plane
   element, else 1. STATUS 0 (a point without a node answers 0 with no elements); 1 an
   entity or restriction out of range or of a wrong kind; 3 no carrier, no element, or
   an element that cannot be read; 9 SIZE below 80000, too many elements or set members. */
KVR_EXPORT void dll_ufacg2(int32_t* kind, int32_t* number, int32_t* rkind, int32_t* rnumber,
                           int32_t* carrierkind, int32_t* carriernumber, int32_t* facenodecount,
                           int32_t* facenodes, int32_t* face, int32_t* orientation,
                           int32_t* elementcount, int32_t* work, int32_t* size, int32_t* status);

/* The local node numbers of face FACE of shape code SHAPE (KVR_SHAPE_..., not an element
   type: KVR_SHAPE_HE8, 13, face 2 gives 5 6 7 8, where 1, KVR_ELEMENT_HE8, is the shape
   of a beam) into LIST (CAPACITY words, all cleared first), COUNT of them; FACE negative
   an edge of a solid, 0 the whole element, 1 and 2 the ends of a beam; the cubic solids
   (KVR_SHAPE_TE16, KVR_SHAPE_PE24, KVR_SHAPE_HE32) in the numbering that walks each edge
   from its first corner. SPARE is not read. STATUS 0; 1 a shape without lists; 2 the
   shape has no such face; 9 CAPACITY is too small. */
KVR_EXPORT void dll_upfn(int32_t* shape, int32_t* face, int32_t* spare, int32_t* capacity,
                         int32_t* list, int32_t* count, int32_t* status);

#ifdef __cplusplus
}
#endif

#endif /* KVR7DBIO_H */
