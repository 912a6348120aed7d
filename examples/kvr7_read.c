/* SPDX-License-Identifier: MIT */
/* A reader in miniature: opens a saved model through the reading road of libKvr7dbio and
   prints its sizes, its first nodes and elements, the names of its bodies and surfaces,
   and which elements lie with a face on the first surface.

   Usage: kvr7-read [MODEL]

   MODEL is the model file, its name at most 80 characters (block.DMP in the current
   directory when none is given). examples/block.DMP is a block of 3 x 3 x 3 HE8
   elements on 64 nodes, its bottom and top the surfaces BOTTOM and TOP. The model file
   is only read. When a routine refuses, the program prints its name and the status it
   answered, and exits with status 1. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kvr7dbio.h"

enum {
  SHOWN = 4,          /* nodes and elements printed */
  MAX_NODES = 64,     /* the most nodes of an element this program prints */
  FACE_WORK = 80000,  /* the face search's work array: at least 80000 words */
  SURFACE = 3,        /* entity kinds of dll_unamg2 and dll_ufacg2 */
  BODY = 4
};

/* Ends the program when STATUS is not 0, naming the routine that answered it. */
static void check(int32_t status, const char* routine) {
  if (status == 0) return;
  fprintf(stderr, "kvr7-read: %s answered status %d\n", routine, (int)status);
  exit(1);
}

/* The name of entity NUMBER of KIND without its trailing blanks, in OUT (9 characters). */
static const char* entityName(int32_t kind, int32_t number, char* out) {
  char name[KVR_UNAMG2_NAME_LENGTH];
  int32_t status = -1, n = KVR_UNAMG2_NAME_LENGTH;
  dll_unamg2(&kind, &number, name, &status);
  check(status, "dll_unamg2");
  while (n > 0 && name[n - 1] == ' ') --n;
  memcpy(out, name, (size_t)n);
  out[n] = '\0';
  return out;
}

/* The nodes of ELEMENT into NODES (MAX_NODES numbers); answers their count. */
static int32_t elementNodes(int32_t element, int32_t* nodes) {
  int32_t count = 0, status = -1;
  dll_uelem(&element, nodes, &count, &status);
  check(status, "dll_uelem");
  return count;
}

int main(int argc, char** argv) {
  const char* model = argc > 1 ? argv[1] : "block.DMP";
  char name[KVR_USTRT2_NAME_LENGTH], text[KVR_UNAMG2_NAME_LENGTH + 1];
  int32_t sizes[20], nodes[MAX_NODES], status = -1, size, count, k, j;
  int32_t* work;
  static int32_t faceWork[FACE_WORK];

  /* The name is blank-padded to its 80 characters and carries no NUL. */
  if (strlen(model) > KVR_USTRT2_NAME_LENGTH) {
    fprintf(stderr, "kvr7-read: the model name has more than %d characters\n",
            KVR_USTRT2_NAME_LENGTH);
    return 1;
  }
  memset(name, ' ', sizeof name);
  memcpy(name, model, strlen(model));

  /* dll_ustrt2 wants a work array of twice the highest node number. A first guess; when
     it answers 9 the model is loaded but the session not started: once more with the
     size the model needs (model-size position 6, the highest node). */
  size = 1024;
  work = malloc(sizeof *work * (size_t)size);
  dll_ustrt2(name, work, &size, &status);
  if (status == 9) {
    dll_usize(sizes);
    size = 2 * sizes[5];
    free(work);
    work = malloc(sizeof *work * (size_t)size);
    dll_ustrt2(name, work, &size, &status);
  }
  check(status, "dll_ustrt2");

  /* The model-size vector: position 1 points, 2 lines, 3 surfaces, 4 bodies, 6 the
     highest node, 7 the most nodes of an element, 8 the highest element. */
  dll_usize(sizes);
  printf("model %s\n", model);
  printf("points %d, lines %d, surfaces %d, bodies %d\n", (int)sizes[0], (int)sizes[1],
         (int)sizes[2], (int)sizes[3]);
  printf("nodes %d, elements %d, at most %d nodes an element\n", (int)sizes[5],
         (int)sizes[7], (int)sizes[6]);
  if (sizes[6] > MAX_NODES) {
    fprintf(stderr, "kvr7-read: elements of more than %d nodes\n", MAX_NODES);
    return 1;
  }

  for (k = 1; k <= SHOWN && k <= sizes[5]; ++k) {
    float xyz[3];
    dll_unode(&k, xyz, &status);
    check(status, "dll_unode");
    printf("node %d: %g %g %g\n", (int)k, xyz[0], xyz[1], xyz[2]);
  }
  for (k = 1; k <= SHOWN && k <= sizes[7]; ++k) {
    count = elementNodes(k, nodes);
    printf("element %d:", (int)k);
    for (j = 0; j < count; ++j) printf(" %d", (int)nodes[j]);
    printf("\n");
  }
  for (k = 1; k <= sizes[3]; ++k) printf("body %d: %s\n", (int)k, entityName(BODY, k, text));
  for (k = 1; k <= sizes[2]; ++k) {
    printf("surface %d: %s\n", (int)k, entityName(SURFACE, k, text));
  }

  /* The face search: the elements with a face on surface 1, and that face of the first
     of them, its nodes given as positions in the element's node list. */
  if (sizes[2] >= 1) {
    int32_t kind = SURFACE, number = 1, rkind = 0, rnumber = 0, carrierKind = 0;
    int32_t carrier = 0, faceNodeCount = 0, faceNodes[16], face = 0, orientation = 0;
    int32_t elementCount = 0, workSize = FACE_WORK;
    dll_ufacg2(&kind, &number, &rkind, &rnumber, &carrierKind, &carrier, &faceNodeCount,
               faceNodes, &face, &orientation, &elementCount, faceWork, &workSize, &status);
    check(status, "dll_ufacg2");
    printf("elements with a face on surface %s:", entityName(SURFACE, 1, text));
    for (k = 0; k < elementCount; ++k) printf(" %d", (int)faceWork[k]);
    printf("\n");
    if (elementCount > 0) {
      count = elementNodes(faceWork[0], nodes);
      printf("element %d, face %d: positions", (int)faceWork[0], (int)face);
      for (k = 0; k < faceNodeCount; ++k) printf(" %d", (int)faceNodes[k]);
      printf(", nodes");
      for (k = 0; k < faceNodeCount; ++k) {
        if (faceNodes[k] >= 1 && faceNodes[k] <= count) {
          printf(" %d", (int)nodes[faceNodes[k] - 1]);
        }
      }
      printf("\n");
    }
  }
  free(work);
  return 0;
}
